#include "dsp/surround.h"

#include <gtest/gtest.h>

#include "dsp/biquad_design.h"
#include "engine/owned.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

// The network one filter and one sample at a time.
StereoSignal PlainNetwork(StereoSignal x, const SurroundTuning& tuning, float designRate) {
  const auto gain = [](float db) { return static_cast<float>(std::pow(10.0, double{db / 20})); };
  const auto lifted = [](float side) { return static_cast<float>(side * std::sqrt(10.0)); };
  const auto inputGain = static_cast<float>(std::pow(10.0, -1.175));
  DualBiquad<float> highpass;
  for (auto& section : highpass) HighpassDesign(tuning.cutoffHz, 0.707f, designRate, section);
  std::array<DualBiquadHistory<float>, 5> h{};

  for (size_t f = 0; f < x.left.size(); ++f) {
    const float l = inputGain * x.left[f], r = inputGain * x.right[f];
    const float m = DualBiquadSample(r + l, SurroundTableC, h[0]);
    const float h1 = DualBiquadSample(l - r, highpass, h[1]);
    const float s1 = DualBiquadSample(gain(tuning.levelDb) * lifted(h1), SurroundTableA, h[2]);
    const float l2 = gain(tuning.path2InputGainDb) * l, r2 = gain(tuning.path2InputGainDb) * r;
    const float h2 = DualBiquadSample(l2 - r2, highpass, h[3]);
    const float s2 =
        DualBiquadSample(gain(tuning.path2SideGainDb) * lifted(h2), SurroundTableB, h[4]);
    const float v = r2 + l2, mix = gain(tuning.path2MixGainDb), output = gain(tuning.outputGainDb);
    x.left[f] = ((s2 + v) * mix + (s1 + m)) * 10 * output;
    x.right[f] = ((v - s2) * mix + (m - s1)) * 10 * output;
  }
  return x;
}

TEST(SurroundFilter, GivesExactlyTheSamplesOfThePlainNetwork) {
  const SurroundTuning tuning{0, 300, -10, -15, -4, -2, 5};
  const std::pair<float, float> rates[] = {
      {48000, 48000}, {44100, 44100}, {32000, 32000}, {16000, 48000}};
  for (const auto& [rate, designRate] : rates) {
    StereoSignal x{Noise(1000, 1, 1), Noise(1000, 1, 2)};
    const StereoSignal expected = PlainNetwork(x, tuning, designRate);
    SurroundFilterStage stage;
    SurroundApplyPreset(tuning, rate, stage);
    InPieces(x.left.size(), {64, 1, 0, 200}, [&](size_t first, int n) {
      SurroundFilterProcess(x.At(first).data(), x.At(first).data(), n, stage);
    });
    EXPECT_EQ(x, expected) << rate;
  }
}

TEST(SurroundFilter, TheFixedTablesHaveTheirShapes) {
  const auto db = [](const BiquadCoefficients& section, double hz) {
    return Db(std::abs(ResponseAt(section, hz, 48000)));
  };
  EXPECT_NEAR(db(SurroundTableA[0], 1500), -15, 0.01);
  EXPECT_NEAR(db(SurroundTableA[1], 0), 15, 0.01);
  EXPECT_NEAR(db(SurroundTableB[1], 0), 18, 0.01);
  for (const auto& flat : {SurroundTableB[0], SurroundTableC[0], SurroundTableC[1]}) {
    EXPECT_NEAR(db(flat, 1000), 0, 1e-6);
  }
}

class Surround : public testing::Test {
 protected:
  int32_t Set(uint32_t id, int32_t value) { return SurroundSetParam(*engine, id, &value); }
  int32_t Get(uint32_t id) { return SurroundGetParam(*engine, id); }

  StereoSignal Process(StereoSignal x, const std::vector<int>& cuts = {64}) {
    InPieces(x.left.size(), cuts, [&](size_t first, int n) {
      SurroundProcessEntry(*engine, x.At(first).data(), x.At(first).data(), n);
    });
    return x;
  }

  const Owned<PanoravoxSurroundEngine, SurroundDestroy> engine{SurroundCreate(48000)};
  const StereoSignal noise{Noise(3000, 0.5f, 1), Noise(3000, 0.5f, 2)};
};

TEST_F(Surround, AModeChoosesARowAndItsLevel) {
  EXPECT_EQ(Get(SurroundParamMode), 2);
  EXPECT_EQ(Get(SurroundParamLevel), 72);
  const std::array<int32_t, 3> cases[] = {{1, 1, 90}, {7, 4, 90}, {-1, 4, 90}, {16, 0, 89}};
  for (const auto& [mode, row, level] : cases) {
    EXPECT_EQ(Set(SurroundParamMode, mode), kParamOk);
    EXPECT_EQ(Get(SurroundParamMode), row);
    EXPECT_EQ(Get(SurroundParamLevel), level);
  }
  EXPECT_EQ(Set(0x1234, 1), kParamUnknown);
  EXPECT_EQ(Get(SurroundParamReset), kParamUnknown);
}

TEST_F(Surround, TheLevelMovesTheSideWithinThePresetsRange) {
  SurroundPreset preset{{0, 500, -18, -15, 0, -100, 0}, -20, -1};
  SurroundSetParam(*engine, SurroundParamCustomPreset, &preset);
  SurroundSetParam(*engine, SurroundParamCustomPreset, nullptr);
  EXPECT_EQ(Get(SurroundParamMode), kSurroundCustomMode);
  EXPECT_EQ(Get(SurroundParamLevel), 10);

  const StereoSignal side{Noise(20000, 0.01f), Noise(20000, -0.01f)};
  const double before = Rms(Process(side).left);
  Set(SurroundParamLevel, 80);
  EXPECT_NEAR(Db(Rms(Process(side).left) / before), -4.8 - -18, 0.1);
  Set(SurroundParamLevel, -7);
  EXPECT_EQ(Get(SurroundParamLevel), 1);

  preset.levelMaxDb = preset.levelMinDb;
  SurroundSetParam(*engine, SurroundParamCustomPreset, &preset);
  EXPECT_EQ(Get(SurroundParamLevel), 100);
}

TEST_F(Surround, BothStagesCanBeSwitchedOffAndResetBringsTheLimiterBack) {
  const SurroundPreset passThrough{{.passThrough = 1, .cutoffHz = 300}};
  const SurroundOutputLimiterBlock off{1, {.attackMs = 50}};
  SurroundSetParam(*engine, SurroundParamCustomPreset, &passThrough);
  SurroundSetParam(*engine, SurroundParamOutputLimiter, &off);
  EXPECT_EQ(Process(noise), noise);
  EXPECT_EQ(engine->outputLimiter.params.attackMs, 50);
  EXPECT_EQ(engine->limiterStage.block.params.attackMs, 20);

  SurroundSetParam(*engine, SurroundParamReset, nullptr);
  EXPECT_EQ(FirstSound(Process(noise).left), 131);
}

TEST_F(Surround, ALongCallIsProcessedInPieces) {
  const StereoSignal inBlocks = Process(noise);
  SurroundReset(*engine);
  EXPECT_EQ(Process(noise, {3000}), inBlocks);
}

TEST_F(Surround, AnImmediateBypassCopiesAndFreezesTheState) {
  const StereoSignal fresh = Process(noise);
  SurroundReset(*engine);
  Set(SurroundParamBypass, kBypassOn);
  EXPECT_EQ(Process(noise), noise);
  Set(SurroundParamBypass, 0);
  EXPECT_EQ(Process(noise), fresh);
}

TEST_F(Surround, AFadedBypassSwitchesAtSilence) {
  Set(SurroundParamFadeTime, 150);
  EXPECT_EQ(Get(SurroundParamFadeTime), 150);
  Set(SurroundParamBypass, kBypassOn | kBypassFaded);
  float gain = 0;
  int32_t truncated = 1;
  SurroundFadeStep(*engine, gain, truncated);
  EXPECT_FLOAT_EQ(gain, 1 - 1.0f / 3600);
  EXPECT_EQ(truncated, 0);
  EXPECT_EQ(Get(SurroundParamBypass), 0);

  const Signal out = Process({Signal(7300, 0.1f), Signal(7300, 0.1f)}).left;
  EXPECT_NEAR(out[3599], 0, 1e-4);
  EXPECT_NEAR(out[5399], 0.05, 1e-4);
  EXPECT_EQ(out.back(), 0.1f);
  EXPECT_EQ(Get(SurroundParamBypass), 1);
}

}  // namespace
}  // namespace quorel::test
