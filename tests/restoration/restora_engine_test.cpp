/*
 * Runs the whole engine on stereo signals and judges it by its output and by the state left in its
 * core. Sound the engine does not restore must come out as it went in, 1536 samples late, which
 * gives most tests their reference. The engine learns a codec's cutoff over seconds of sound, so
 * the order and length of the Process calls within a test matter: each call carries on from the
 * state the last one left.
 */
#include "restoration/restora_engine.h"

#include <gtest/gtest.h>

#include <numbers>

#include "engine/owned.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

constexpr int kRate = 48000;

struct Restora {
  explicit Restora(int rate = kRate) : engine(RestoraEngineCreate(0, 0, 0, rate)) {}

  // Takes its own copy of the signal and has the engine overwrite it piece by piece. The method is
  // const, yet it advances the engine, because only the owning pointer is const.
  StereoSignal Process(StereoSignal x, const std::vector<int>& cuts = {64}) const {
    InPieces(x.left.size(), cuts, [&](size_t first, int n) {
      RestoraEngineProcessEntry(*engine, x.At(first).data(), x.At(first).data(), n);
    });
    return x;
  }

  int32_t Set(uint32_t id, int32_t value) const {
    return RestoraEngineSetParam(*engine, id, &value);
  }
  float Strength() const { return engine->core.spectral.params.strengthPercent; }

  const Owned<RestoraEngine, RestoraEngineDestroy> engine;
};

StereoSignal Music(double seconds) {
  const auto frames = static_cast<size_t>(seconds * kRate);
  return {CodedMusic(frames, 14000, 1), CodedMusic(frames, 14000, 2)};
}

// The level from 15 to 22 kHz in the last 100 ms.
double TrebleDb(const Signal& x) {
  // Needs at least 4800 samples. The squared sine fades both ends to zero, so that the strong
  // tones below the cutoff do not leak into the treble being measured.
  Signal windowed(x.end() - 4800, x.end());
  for (int i = 0; i < 4800; ++i) {
    windowed[i] *= static_cast<float>(std::pow(std::sin(std::numbers::pi * i / 4800), 2));
  }
  double power = 0;
  for (int hz = 15000; hz < 22000; hz += 20) power += std::norm(ResponseAt(windowed, hz, kRate));
  return Db(std::sqrt(power));
}

TEST(RestoraEngine, FullBandSoundComesOutThreeHopsLateHoweverItIsCut) {
  const StereoSignal in{Noise(kRate, 0.5f, 1), Noise(kRate, 0.5f, 2)};
  const StereoSignal out = Restora().Process(in);
  EXPECT_LT(ErrorDb(out.left, Delayed(in.left, 1536)), -135);
  EXPECT_LT(ErrorDb(out.right, Delayed(in.right, 1536)), -135);
  // Compared exactly, so no sample may depend on the block size. The cuts include an empty block,
  // a single sample and blocks longer than the 512-sample hop.
  EXPECT_EQ(Restora().Process(in, {1, 63, 0, 512, 700, 5000}), out);
}

TEST(RestoraEngine, RestoresTheTrebleAboveACodecsCutoff) {
  const Restora restora;
  // One second is too short to engage the restoration, so this output can serve as the untouched
  // reference.
  const StereoSignal music = Music(1);
  const StereoSignal untouched = restora.Process(music);
  EXPECT_EQ(restora.Strength(), 0);

  restora.Process(Music(2));
  EXPECT_GT(restora.Strength(), 0);

  const StereoSignal restored = restora.Process(Music(3));
  // A bin is 48000 / 1024 = 46.875 Hz wide, which puts 14 kHz near bin 299. The engine settles
  // about 11 bins below that.
  EXPECT_NEAR(restora.engine->core.spectral.prevCutoffBin[0], 288, 4);
  EXPECT_NEAR(restora.Strength(), 88, 3);
  EXPECT_GT(TrebleDb(restored.left), TrebleDb(untouched.left) + 40);
  EXPECT_GT(TrebleDb(restored.right), TrebleDb(untouched.right) + 40);

  // Full-band sound leaves the strength where it is; only silence takes it away.
  restora.Process({Noise(kRate, 0.2f, 1), Noise(kRate, 0.2f, 2)});
  EXPECT_NEAR(restora.Strength(), 88, 3);
  restora.Process({Signal(kRate / 4), Signal(kRate / 4)});
  EXPECT_EQ(restora.Strength(), 0);
}

TEST(RestoraEngine, QuietOrOneSidedSoundDoesNotEngageIt) {
  const StereoSignal music = Music(5);
  const StereoSignal cases[] = {{Scaled(music.left, 0.1f), Scaled(music.right, 0.1f)},
                                {music.left, Scaled(music.right, 0)}};
  for (const StereoSignal& in : cases) {
    // Five seconds would be long enough for loud stereo music, so an output that is merely delayed
    // shows that the level or the silent channel held the restoration back.
    EXPECT_LT(ErrorDb(Restora().Process(in).left, Delayed(in.left, 1536)), -130);
  }
}

// The last rate is far beyond the host's: there every codec's cutoff falls on position 0.
TEST(RestoraEngine, StaysFiniteOnHardSignalsAtEveryRate) {
  constexpr size_t kFrames = 30000;
  Signal square(kFrames);
  // A full-scale square wave with a period of 100 samples. The other channel gets it inverted, so
  // the two cancel in a mono sum.
  for (size_t i = 0; i < kFrames; ++i) square[i] = i / 50 % 2 ? 1 : -1;
  for (const int rate : {8000, 22050, 44100, 96000, 384000, 20'000'000}) {
    for (const Signal& x : {Signal(kFrames), Signal(kFrames, 1), square}) {
      const StereoSignal out = Restora(rate).Process({x, Scaled(x, -1)});
      EXPECT_LE(std::max(Peak(out.left), Peak(out.right)), 1.001) << rate;
    }
  }
}

TEST(RestoraEngine, AFadedSwitchRestartsTheCoreAndAnImmediateOneDoesNot) {
  const Restora restora;
  const StereoSignal level{Signal(4800, 0.5f), Signal(4800, 0.5f)};
  restora.Process(level);
  restora.Set(SurroundParamBypass, kBypassOn);
  // An immediate bypass hands the input through unchanged and without the delay of 1536 samples.
  EXPECT_EQ(restora.Process(level), level);
  restora.Set(SurroundParamBypass, 0);
  // The core kept its buffered sound during the bypass. A restarted one would begin with silence.
  EXPECT_NEAR(restora.Process(level).left[0], 0.5, 1e-5);

  restora.Set(SurroundParamFadeTime, 50);
  restora.Set(SurroundParamBypass, kBypassOn | kBypassFaded);
  const Signal faded = restora.Process(level).left;
  // 50 ms are 2400 samples, and the first half fades the old path out: after 600 of its 1200
  // samples the level of 0.5 is halved, and after 1200 it is zero. The bypassed input then fades
  // in.
  EXPECT_NEAR(faded[599], 0.25, 1e-3);
  EXPECT_NEAR(faded[1199], 0, 1e-3);
  EXPECT_EQ(faded.back(), 0.5f);
  restora.Set(SurroundParamBypass, 0);
  // Bypass is switched off without a fade here, so the match with a new engine comes from the
  // restart that belonged to the faded switch.
  EXPECT_EQ(restora.Process(level), Restora().Process(level));

  float gain = 0;
  int32_t truncated = 0;
  EXPECT_EQ(RestoraEngineFadeStep(*restora.engine, gain, truncated), 1);
  EXPECT_EQ(restora.Set(SurroundParamLevel, 50), kParamUnknown);
}

TEST(RestoraEngine, AResetKeepsOnlyWhatTheHarmonicExtensionHasLearnt) {
  const Restora restora;
  restora.Process(Music(4));
  const float learnt = restora.engine->core.spectral.harmonic.extAdaptStrength;
  ASSERT_GT(learnt, 0);
  // A reset carries no value, so a null pointer is accepted for it.
  EXPECT_EQ(RestoraEngineSetParam(*restora.engine, SurroundParamReset, nullptr), kParamOk);
  EXPECT_EQ(restora.engine->core.spectral.harmonic.extAdaptStrength, learnt);
  // Sound before this point would be music left in the buffers from before the reset.
  EXPECT_GE(FirstSound(restora.Process(Music(0.1)).left), 1024);
}

}  // namespace
}  // namespace quorel::test
