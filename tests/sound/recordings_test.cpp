// Holds the sound against recordings of this code's own output, made when that output had been
// checked against an independent implementation. They guard against change and prove nothing else.
//
// After a change that is meant to be heard, scripts/record-sound records them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <numbers>
#include <random>

#include "dsp/fir.h"
#include "restoration/restora_engine.h"
#include "support/engines.h"

namespace quorel::test {
namespace {

constexpr size_t kRecordedSamples = 600;

// Not equality: maths libraries differ in the last bit, and the filters magnify that.
constexpr double kToleranceDb = -70;

// One second of loud bursts, different in every channel, with the effects switched halfway.
Signal PlaySpeaker(int channels, int rate, bool effectsFirst) {
  std::vector<Signal> bursts;
  for (int c = 0; c < channels; ++c) bursts.push_back(Bursts(rate / 2, 1, c + 1));

  const Speaker speaker(channels, rate);
  Signal played;
  for (const bool effects : {effectsFirst, !effectsFirst}) {
    speaker.Send(DspMessageId::SetEffectsEnabled, effects);
    std::ranges::copy(speaker.Process(Interleaved(bursts)), std::back_inserter(played));
  }
  return played;
}

// A windowed sinc, steep enough to pass for a codec's cut.
Signal CutOff(Signal x, double cyclesPerSample) {
  constexpr int kHalfTaps = 128;
  Signal taps;
  for (int n = -kHalfTaps; n <= kHalfTaps; ++n) {
    const double angle = std::numbers::pi * n;
    const double sinc = n ? std::sin(2 * cyclesPerSample * angle) / angle : 2 * cyclesPerSample;
    taps.push_back(static_cast<float>(sinc * std::pow(std::cos(angle / (2 * kHalfTaps)), 4)));
  }
  Signal history(taps.size());
  FirProcessCircular(taps.data(), static_cast<int>(taps.size()), x.data(),
                     static_cast<int>(x.size()), history.data(), x.data());
  return x;
}

// Steady tones with drum hits on top, cut off as by a codec.
Signal TonesAndDrums(size_t length, double cutoffHz, int rate, uint32_t seed) {
  Signal drums = Noise(length, 0.3f, seed);
  const size_t period = 17000 + 2000 * seed;
  for (size_t i = 0; i < length; ++i) drums[i] *= std::exp(static_cast<float>(i % period) / -900);

  Signal music = CodedMusic(length, cutoffHz * 48000 / rate, seed);
  std::ranges::transform(music, CutOff(drums, cutoffHz / rate), music.begin(), std::plus());
  return music;
}

struct RestoraTake {
  int rate = 48000;
  double cutoffHz = 14000;
  float gain = 1;
  bool reset = false;
};

// The two seconds after the four that Restora is given to find the cutoff.
Signal PlayRestora(const RestoraTake& take) {
  const int leadIn = 4 * take.rate, heard = 2 * take.rate;
  const auto channel = [&](uint32_t seed) {
    return Scaled(TonesAndDrums(leadIn + heard, take.cutoffHz, take.rate, seed), take.gain);
  };
  StereoSignal x{channel(1), channel(2)};

  const Owned<RestoraEngine, RestoraEngineDestroy> engine(RestoraEngineCreate(take.rate));
  RestoraEngineProcess(x.At(0).data(), x.At(0).data(), *engine, leadIn);
  EXPECT_GT(engine->core.spectral.params.strengthPercent, 20) << "it is not restoring";
  if (take.reset) RestoraEngineReset(*engine);
  RestoraEngineProcess(x.At(leadIn).data(), x.At(leadIn).data(), *engine, heard);

  const Signal played = Interleaved({x.left, x.right});
  return {played.end() - 2 * heard, played.end()};
}

// One sample from each of equal stretches, at a random place, so that no channel or period is
// favoured.
Signal Scattered(const Signal& x) {
  std::minstd_rand random;
  const size_t stretch = x.size() / kRecordedSamples;
  Signal samples;
  for (size_t i = 0; i < kRecordedSamples; ++i) {
    samples.push_back(x[i * stretch + random() % stretch]);
  }
  return samples;
}

void WriteRecording(const std::string& path, const Signal& samples) {
  std::ofstream file(path);
  file << std::setprecision(7);
  for (size_t i = 0; i < samples.size(); ++i) file << samples[i] << (i % 6 == 5 ? '\n' : ' ');
}

Signal ReadRecording(const std::string& path) {
  std::ifstream file(path);
  return {std::istream_iterator<float>(file), std::istream_iterator<float>()};
}

struct Take {
  const char* name;
  Signal (*play)();
};

const Take kTakes[] = {
    {"speaker_48000_stereo", [] { return PlaySpeaker(2, 48000, true); }},
    {"speaker_44100_three_channels", [] { return PlaySpeaker(3, 44100, false); }},
    {"speaker_192000_stereo", [] { return PlaySpeaker(2, 192000, true); }},
    {"restora_48000", [] { return PlayRestora({}); }},
    {"restora_clipping", [] { return PlayRestora({.gain = 5}); }},
    {"restora_44100_high_cut", [] { return PlayRestora({.rate = 44100, .cutoffHz = 18500}); }},
    {"restora_after_reset", [] { return PlayRestora({.reset = true}); }},
};

class Sound : public testing::TestWithParam<Take> {};
INSTANTIATE_TEST_SUITE_P(Recorded, Sound, testing::ValuesIn(kTakes),
                         [](const auto& test) { return test.param.name; });

TEST_P(Sound, HasNotChanged) {
  const std::string path = std::string(QUOREL_RECORDINGS "/") + GetParam().name + ".txt";
  const Signal samples = Scattered(GetParam().play());
  if (std::getenv("QUOREL_RECORD_SOUND")) WriteRecording(path, samples);
  EXPECT_LT(ErrorDb(samples, ReadRecording(path)), kToleranceDb);
}

}  // namespace
}  // namespace quorel::test
