// Test signals and measurements, shared by the tests and the benchmarks. Every signal is the same
// on every machine.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/biquad.h"

namespace quorel::test {

using Signal = std::vector<float>;

// White, uniform within +-peak.
Signal Noise(size_t length, float peak, uint32_t seed = 1);

// Noise whose level swells and ebbs between silence and `peak`, to keep a limiter in every state.
Signal Bursts(size_t length, float peak, uint32_t seed = 1);

Signal Sine(size_t length, double hz, double sampleRate, float peak);
Signal Impulse(size_t length, float peak = 1);

// Harmonic-rich sound with strong bass and a noise bed, peaking near 0.25, with nothing at all
// above `cutoffHz`: what a lossy codec leaves of music. The rate is 48000 Hz.
Signal CodedMusic(size_t length, double cutoffHz, uint32_t seed = 1);

Signal Scaled(Signal signal, float gain);

// The same length, with `samples` of silence in front.
Signal Delayed(Signal signal, size_t samples);

Signal Interleaved(const std::vector<Signal>& channels);
Signal ChannelOf(const Signal& interleaved, int channel, int channels);

double Db(double gain);
double Rms(std::span<const float> signal);
float Peak(std::span<const float> signal);  // Infinite if any sample is not finite.

// The level of the difference, relative to that of `expected`.
double ErrorDb(std::span<const float> actual, std::span<const float> expected);

// The index of the first sample that is not 0.
size_t FirstSound(std::span<const float> signal);

// The Fourier transform at one frequency: of an impulse response, and of a section by its formula.
std::complex<double> ResponseAt(std::span<const float> impulseResponse, double hz, double rate);
std::complex<double> ResponseAt(const BiquadCoefficients& section, double hz, double rate);

// Calls process(first, count) on consecutive pieces of `length`, cycling through `cuts`.
template <class Process>
void InPieces(size_t length, const std::vector<int>& cuts, Process process) {
  for (size_t done = 0, i = 0; done < length; ++i) {
    const size_t count = std::min<size_t>(cuts[i % cuts.size()], length - done);
    process(done, static_cast<int>(count));
    done += count;
  }
}

struct StereoSignal {
  // Both channels from frame `first` on, as a planar block.
  std::array<float*, 2> At(size_t first) { return {left.data() + first, right.data() + first}; }

  bool operator==(const StereoSignal&) const = default;

  Signal left, right;
};

}  // namespace quorel::test
