/*
 * Builds repeatable test signals and measures what processing did to them. Generators draw from a
 * seeded minstd_rand or sum sines through AddPartial, so equal arguments give equal signals. The
 * measurements build on each other: ErrorDb takes the Rms of a difference, and the response of a
 * biquad section is a ratio of two short transforms.
 */
#include "support/signals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace quorel::test {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// 0 to 1. The standard distributions may differ between libraries; the generator may not.
double Uniform(std::minstd_rand& random) {
  // The generator yields 1 to modulus - 1, so neither 0 nor 1 itself comes out.
  return static_cast<double>(random()) / std::minstd_rand::modulus;
}

// Turns a complex value by a fixed angle per sample, which needs no sine call in the loop. A
// quarter cycle per sample with amplitude 1 and phase 0 adds about 0, 1, 0, -1. It adds to the
// signal, so calls accumulate.
void AddPartial(Signal& signal, double cyclesPerSample, double amplitude, double phase) {
  const std::complex<double> step = std::polar(1.0, kTwoPi * cyclesPerSample);
  std::complex<double> value = std::polar(amplitude, phase);
  for (float& sample : signal) {
    sample += static_cast<float>(value.imag());
    value *= step;
  }
}

}  // namespace

Signal Noise(size_t length, float peak, uint32_t seed) {
  // The first draw is proportional to the seed. Seed 1 starts near 0.178 with the factor, but near
  // 0.00002 without it, which would start small seeds almost alike.
  std::minstd_rand random(seed * 7919);
  Signal signal(length);
  for (float& sample : signal) sample = peak * static_cast<float>(2 * Uniform(random) - 1);
  return signal;
}

Signal Bursts(size_t length, float peak, uint32_t seed) {
  Signal signal = Noise(length, peak, seed);
  const size_t period = 2000 + 300 * seed;
  for (size_t i = 0; i < length; ++i) {
    // Each period starts at full level and decays along a square, then jumps back up. Seed 1 has a
    // period of 2300, so at sample 1150 `left` is 0.5 and the gain 0.25.
    const float left = 1 - static_cast<float>(i % period) / static_cast<float>(period);
    signal[i] *= left * left;
  }
  return signal;
}

Signal Sine(size_t length, double hz, double sampleRate, float peak) {
  Signal signal(length);
  AddPartial(signal, hz / sampleRate, peak, 0);
  return signal;
}

Signal Impulse(size_t length, float peak) {
  Signal signal(length);
  signal[0] = peak;
  return signal;
}

// A sum of sines makes the wall perfect. The bed is a comb of them too fine for Restora to resolve.
// Every frequency is a multiple of 4 Hz, so a quarter of a second of it can be repeated.
Signal CodedMusic(size_t length, double cutoffHz, uint32_t seed) {
  constexpr double kRate = 48000;
  std::minstd_rand random(seed * 7919);
  Signal loop(12000);
  const auto addSeries = [&](int spacingHz, auto amplitudeOf) {
    // Stops strictly below the cutoff: at 16000 Hz the 236 Hz series ends with n = 67, which is
    // 15812 Hz.
    for (int n = 1; n * spacingHz < cutoffHz; ++n) {
      AddPartial(loop, n * spacingHz / kRate, amplitudeOf(n), kTwoPi * Uniform(random));
    }
  };
  // Only the first partial sounds, but the silent ones still draw a phase each. Skipping them
  // would shift the random sequence and change the two series below.
  addSeries(96, [](int n) { return n == 1 ? 0.08 : 0; });
  addSeries(236, [](int n) { return 0.08 / std::pow(n, 1.3); });
  addSeries(20, [&](int) { return 0.0003 * Uniform(random); });

  Signal signal(length);
  for (size_t i = 0; i < length; ++i) signal[i] = loop[i % loop.size()];
  return signal;
}

Signal Scaled(Signal signal, float gain) {
  for (float& sample : signal) sample *= gain;
  return signal;
}

Signal Delayed(Signal signal, size_t samples) {
  const size_t length = signal.size();
  signal.insert(signal.begin(), samples, 0.0f);
  // Cuts off the tail that the insertion pushed out. A delay of at least the whole length leaves
  // only silence.
  signal.resize(length);
  return signal;
}

Signal Interleaved(const std::vector<Signal>& channels) {
  Signal interleaved;
  // The first channel sets the length, so there must be one, and the others must be at least as
  // long.
  for (size_t f = 0; f < channels[0].size(); ++f) {
    for (const Signal& channel : channels) interleaved.push_back(channel[f]);
  }
  return interleaved;
}

Signal ChannelOf(const Signal& interleaved, int channel, int channels) {
  Signal signal;
  for (size_t i = channel; i < interleaved.size(); i += channels) signal.push_back(interleaved[i]);
  return signal;
}

double Db(double gain) { return 20 * std::log10(gain); }

double Rms(std::span<const float> signal) {
  double sum = 0;
  // Sums in double, so small squares are not lost in a long signal. The signal must not be empty,
  // as 0 / 0 is not a number.
  for (const double sample : signal) sum += sample * sample;
  return std::sqrt(sum / static_cast<double>(signal.size()));
}

float Peak(std::span<const float> signal) {
  float peak = 0;
  for (const float sample : signal) {
    // std::max would skip a NaN, because comparing with it is false, and the peak would look
    // normal.
    if (!std::isfinite(sample)) return std::numeric_limits<float>::infinity();
    peak = std::max(peak, std::fabs(sample));
  }
  return peak;
}

double ErrorDb(std::span<const float> actual, std::span<const float> expected) {
  // Infinity fails any upper limit on the error. Equal signals that are not silent give minus
  // infinity, and an error of a tenth of the expected level gives -20 dB.
  if (actual.size() != expected.size()) return std::numeric_limits<double>::infinity();
  Signal error(expected.size());
  std::ranges::transform(actual, expected, error.begin(), std::minus());
  return Db(Rms(error) / Rms(expected));
}

size_t FirstSound(std::span<const float> signal) {
  // Gives the length of the signal if all samples are 0.
  return std::ranges::find_if(signal, [](float sample) { return sample != 0; }) - signal.begin();
}

std::complex<double> ResponseAt(std::span<const float> impulseResponse, double hz, double rate) {
  const std::complex<double> step = std::polar(1.0, -kTwoPi * hz / rate);
  std::complex<double> sum = 0;
  std::complex<double> delay = 1;
  for (const double sample : impulseResponse) {
    sum += sample * delay;
    delay *= step;
  }
  return sum;
}

std::complex<double> ResponseAt(const BiquadCoefficients& section, double hz, double rate) {
  // Numerator over denominator. The minus signs mean that c1 and c2 are added, not subtracted, in
  // the section's feedback.
  return ResponseAt(std::array{section.b0, section.b1, section.b2}, hz, rate) /
         ResponseAt(std::array{1.0f, -section.c1, -section.c2}, hz, rate);
}

}  // namespace quorel::test
