#include <gtest/gtest.h>

#include <bit>

#include "dsp/channel_limiter.h"
#include "dsp/lookahead_limiter.h"
#include "engine/owned.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

using OwnedLimiter = Owned<ChannelLimiter, ChannelLimiterDestroy>;

constexpr ChannelLimiterParams kTuning{0, 7, -3, -0.848f, 0, 10, 200, 131};
constexpr LookaheadLimiterParams kLookaheadTuning{0, -20, 10, 200, -0.848f, 0, 131};

void SetParams(ChannelLimiter& limiter, ChannelLimiterParams params) {
  ChannelLimiterSetParams(std::bit_cast<std::array<float, 8>>(params).data(), limiter);
}

OwnedLimiter MakeLimiter(ChannelLimiterParams params, int rate = 48000, float delayMs = 0) {
  OwnedLimiter limiter(ChannelLimiterCreate({rate, delayMs}));
  SetParams(*limiter, params);
  return limiter;
}

LookaheadLimiter MakeLookahead(LookaheadLimiterParams params) {
  LookaheadLimiter limiter;
  LookaheadLimiterInit(limiter, params, 48000);
  return limiter;
}

Signal Limited(ChannelLimiter& limiter, Signal x) {
  ChannelLimiterUpdateAndProcess(x.data(), x.data(), static_cast<int>(x.size()), limiter);
  return x;
}

Signal Limited(LookaheadLimiter& limiter, Signal x) {
  LookaheadLimiterProcess(limiter, x.data(), x.data(), static_cast<int>(x.size()));
  return x;
}

// With the click late enough for the smoother to have opened.
size_t DelayOf(auto&& limiter) {
  return FirstSound(Limited(limiter, Delayed(Impulse(3000, 0.01f), 100))) - 100;
}

TEST(GainComputer, AttacksHoldsAndReleases) {
  GainComputer<float> computer{.gain = 2,
                               .threshold = 1,
                               .releaseThreshold = 0.5f,
                               .inverseReleaseLevel = 2,
                               .attackFloor = 0.5f,
                               .releaseCoef = 0.5f,
                               .holdSamples = 2};
  const struct {
    float x, gain;
    const char* why;
  } steps[] = {
      {-100, 0.5f, "falls by no more than the floor"},
      {1.25f, 0.375f, "falls by the excess, 0.25"},
      {0, 0.375f, "holds"},
      {1, 0.375f, "between the thresholds the hold starts again"},
      {0, 0.375f, "holds"},
      {0, 0.375f, "holds"},
      {0, 0.6875f, "silence halves the reduction"},
      {0.25f / 1.375f, 0.765625f, "half the release level halves the speed"},
  };
  for (const auto& step : steps) EXPECT_FLOAT_EQ(computer.Step(step.x), step.gain) << step.why;
}

TEST(ChannelLimiter, DerivesItsValuesFromDecibelsAndMilliseconds) {
  ChannelLimiterParams params = kTuning;
  params.holdMs = 0.03125f;  // One and a half samples.
  const OwnedLimiter limiter = MakeLimiter(params);
  ChannelLimiterUpdate(*limiter);
  EXPECT_NEAR(limiter->computer.gain, 2.2387, 1e-4);
  EXPECT_NEAR(limiter->computer.threshold, 0.70795, 1e-5);
  EXPECT_NEAR(limiter->computer.releaseThreshold, 0.64210, 1e-5);
  EXPECT_NEAR(limiter->computer.attackFloor, 0.995214, 1e-6);
  EXPECT_NEAR(limiter->computer.releaseCoef, 0.999896, 1e-6);
  EXPECT_EQ(limiter->computer.holdSamples, 2);
  EXPECT_NEAR(limiter->smoother.b[1], 1.29824e-5, 1e-10);
  EXPECT_NEAR(limiter->smoother.a[1], -1.993755, 1e-6);
  EXPECT_NEAR(limiter->smoother.a[2], 0.993768, 1e-6);
}

TEST(ChannelLimiter, AmplifiesAQuietSignalByItsGainAtEveryRate) {
  for (const int rate : {8000, 48000, 96000, 176400, 352800, 384000}) {
    const Signal out = Limited(*MakeLimiter(kTuning, rate), Signal(rate / 2, 0.01f));
    EXPECT_NEAR(Db(out.back() / 0.01), 7, rate > 96000 ? 0.01 : 0.25) << rate;
  }
}

TEST(ChannelLimiter, HoldsALoudToneAtTheThresholdAndStartsAfreshWhenReset) {
  const OwnedLimiter limiter = MakeLimiter(kTuning);
  const Signal tone = Sine(24000, 1000, 48000, 1);
  const Signal out = Limited(*limiter, tone);
  EXPECT_NEAR(Db(Peak(std::span(out).last(4800))), -3, 0.2);

  ChannelLimiterSetParams(nullptr, *limiter);
  EXPECT_EQ(Limited(*limiter, tone), out);
}

TEST(ChannelLimiter, NewParametersMakeARunningLimiterLikeANewOne) {
  constexpr ChannelLimiterParams kOther{0, 2, -9, -3, 1, 0.1f, 10};
  const Signal x = Bursts(3000, 2);
  for (const int rate : {48000, 192000}) {
    const OwnedLimiter limiter = MakeLimiter(kTuning, rate);
    Limited(*limiter, x);
    SetParams(*limiter, kOther);
    EXPECT_EQ(Limited(*limiter, x), Limited(*MakeLimiter(kOther, rate), x)) << rate;
  }
}

TEST(ChannelLimiter, LooksAheadAsFarAsItsDelayLineAllows) {
  EXPECT_EQ(DelayOf(*MakeLimiter(kTuning)), 15);
  EXPECT_EQ(DelayOf(*MakeLimiter(kTuning, 48000, 1.9f)), 63);
  EXPECT_EQ(DelayOf(*MakeLimiter(kTuning, 48000, 50)), 959);
  EXPECT_EQ(DelayOf(*MakeLimiter({.attackMs = 0.02f})), 0);
}

TEST(ChannelLimiter, ModeOneCopies) {
  const Signal x = Noise(100, 4);
  EXPECT_EQ(Limited(*MakeLimiter({.mode = 1.9f}), x), x);
  EXPECT_NE(Limited(*MakeLimiter({.mode = 0.9f}), x), x);
}

TEST(ChannelLimiter, APairGivesExactlyTheSamplesOfTwoSingles) {
  constexpr ChannelLimiterParams kOther{0, 2, -9, -3, 1, 2, 10};
  const struct {
    int leftRate, rightRate;
    ChannelLimiterParams right;
  } cases[] = {{48000, 48000, kOther},
               {192000, 192000, kOther},
               {48000, 192000, kTuning},
               {48000, 48000, {.mode = 1}}};
  for (const auto& c : cases) {
    StereoSignal x{Bursts(10000, 2, 1), Bursts(10000, 2, 2)};
    const StereoSignal expected{Limited(*MakeLimiter(kTuning, c.leftRate), x.left),
                                Limited(*MakeLimiter(c.right, c.rightRate), x.right)};
    const OwnedLimiter left = MakeLimiter(kTuning, c.leftRate);
    const OwnedLimiter right = MakeLimiter(c.right, c.rightRate);
    InPieces(x.left.size(), {64, 1, 17}, [&](size_t first, int n) {
      ChannelLimiterUpdateAndProcessPair(x.At(first).data(), x.At(first).data(), n, *left, *right);
    });
    EXPECT_EQ(x, expected) << c.leftRate << ", " << c.rightRate;
  }
}

TEST(LookaheadLimiter, BringsItsParametersIntoRangeAndDerivesItsValues) {
  LookaheadLimiter limiter = MakeLookahead(kLookaheadTuning);
  EXPECT_NEAR(limiter.computer.attackFloor, 0.995214, 1e-6);
  EXPECT_NEAR(limiter.computer.releaseCoef, 0.999896, 1e-6);
  EXPECT_NEAR(limiter.computer.inverseReleaseLevel, 11.0255, 1e-4);

  LookaheadLimiterParams params{-3, 10, 50, 5000, -2, 30, 7};
  LookaheadLimiterSetParams(limiter, params, 48000);
  EXPECT_EQ((std::bit_cast<std::array<float, 7>>(params)),
            (std::array<float, 7>{0, 0, 20, 2000, -1, 20, 7}));
  EXPECT_EQ(limiter.computer.holdSamples, 960);
}

TEST(LookaheadLimiter, DelaysByItsLookaheadWithinTheRing) {
  const std::pair<float, size_t> cases[] = {{0, 0},  {131.9f, 131}, {2000, 2000}, {2001, 2000},
                                            {-5, 0}, {1e20f, 2000}, {NAN, 0}};
  for (const auto& [lookahead, delay] : cases) {
    EXPECT_EQ(DelayOf(MakeLookahead({.lookaheadSamples = lookahead})), delay) << lookahead;
  }
}

TEST(LookaheadLimiter, AppliesItsMakeupGainUpToTheThreshold) {
  LookaheadLimiterParams params = kLookaheadTuning;
  params.makeupGainDb = 6;
  LookaheadLimiter limiter = MakeLookahead(params);
  EXPECT_NEAR(Db(Limited(limiter, Signal(2000, 0.01f)).back() / 0.01), 6, 0.01);

  const Signal out = Limited(limiter, Sine(24000, 1000, 48000, 1));
  EXPECT_NEAR(Db(Peak(std::span(out).last(4800))), -20, 0.5);
}

TEST(LookaheadLimiter, NewParametersTakeOverWithoutARestart) {
  const Signal tone = Sine(24000, 1000, 48000, 1);
  LookaheadLimiter limiter = MakeLookahead(kLookaheadTuning);
  Limited(limiter, tone);
  LookaheadLimiterParams params = kLookaheadTuning;
  params.thresholdDb = -26;
  LookaheadLimiterSetParams(limiter, params, 48000);

  const Signal out = Limited(limiter, tone);
  EXPECT_NEAR(Db(Peak(std::span(out).first(24))), -20, 0.5);
  EXPECT_LT(Db(Peak(out)), -19.5);
  EXPECT_NEAR(Db(Peak(std::span(out).last(4800))), -26, 1);
}

TEST(LookaheadLimiter, APairGivesExactlyTheSamplesOfTwoSingles) {
  LookaheadLimiter left = MakeLookahead(kLookaheadTuning);
  LookaheadLimiter right = MakeLookahead({3, -6, 1, 10, -0.5f, 2, 40});
  LookaheadLimiter singles[] = {left, right};
  StereoSignal x{Bursts(10000, 2, 1), Bursts(10000, 2, 2)};
  const StereoSignal expected{Limited(singles[0], x.left), Limited(singles[1], x.right)};
  InPieces(x.left.size(), {64, 1, 17}, [&](size_t first, int n) {
    LookaheadLimiterProcessPair(left, right, x.At(first).data(), x.At(first).data(), n);
  });
  EXPECT_EQ(x, expected);
}

}  // namespace
}  // namespace quorel::test
