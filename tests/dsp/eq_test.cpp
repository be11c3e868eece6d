#include "dsp/eq.h"

#include <gtest/gtest.h>

#include "engine/owned.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

using OwnedEq = Owned<EqEngine, EqDestroy>;

OwnedEq MakeEq(int channels, int rate, const Signal& bandValues) {
  OwnedEq eq(EqCreate({channels, channels, rate, static_cast<float>(bandValues.size()) / 4}));
  EqSetBands(bandValues.data(), *eq);
  return eq;
}

Signal Filtered(EqEngine& eq, Signal x) {
  float* channel = x.data();
  EqProcess(&channel, &channel, static_cast<int>(x.size()), eq);
  return x;
}

// Odd and even counts, more sections than one group holds, and blocks shorter than the fold's lag.
TEST(Eq, GivesExactlyTheSamplesOfThePlainCascade) {
  constexpr size_t kFrames = 300;
  for (const int channels : {1, 2, 3, 18}) {
    for (const int activeBands : {0, 1, 2, 3, 6, 7, 9, 10, 11, 23}) {
      Signal bandValues(4);  // Unused bands lie before and between the others.
      std::vector<BiquadCoefficients> sections(activeBands);
      for (int b = 0; b < activeBands; ++b) {
        const float hz = 200 + 700 * static_cast<float>(b), gainDb = b % 2 ? 5 : -4;
        bandValues.insert(bandValues.end(), {hz, gainDb, 2, 11.9f, 0, 0, 0, -0.5f});
        BiquadDesign(hz, gainDb, 2, BiquadFilterType::Peaking, 48000, sections[b]);
      }

      std::vector<Signal> in, out(channels, Signal(kFrames));
      for (int c = 0; c < channels; ++c) in.push_back(Noise(kFrames, 1, c + 1));
      const OwnedEq eq = MakeEq(channels, 48000, bandValues);
      InPieces(kFrames, {64, 1, 0, 3, 4, 5, 17}, [&](size_t first, int n) {
        std::vector<float*> from, to;
        for (Signal& channel : in) from.push_back(&channel[first]);
        for (Signal& channel : out) to.push_back(&channel[first]);
        EqProcess(from.data(), to.data(), n, *eq);
      });

      for (Signal& x : in) {
        std::vector<BiquadState> states(activeBands);
        BiquadCascadeProcess(x.data(), x.data(), kFrames, sections.data(), states.data(),
                             activeBands);
      }
      EXPECT_EQ(out, in) << channels << " channels, " << activeBands << " bands";
    }
  }
}

TEST(Eq, PassesThroughUntilBandsAreSetAndRestartsWhenTheyAre) {
  const Signal x = Noise(100, 1), band{180, 0, 0.8f, 2};
  const OwnedEq eq(EqCreate({1, 1, 48000, 1}));
  EXPECT_EQ(Filtered(*eq, x), x);

  EqSetBands(band.data(), *eq);
  const Signal fromSilence = Filtered(*eq, x);
  EXPECT_NE(fromSilence, x);
  EXPECT_NE(Filtered(*eq, x), fromSilence);
  EqSetBands(nullptr, *eq);
  EXPECT_EQ(Filtered(*eq, x), fromSilence);
}

TEST(Eq, ABandThatTheRateCannotCarryPassesThrough) {
  const Signal x = Noise(100, 1);
  for (const int rate : {8000, 11025, 16000, 18000, 18001}) {
    EXPECT_EQ(Filtered(*MakeEq(1, rate, {9000, -5, 6, 11}), x), x) << rate;
  }
  EXPECT_NE(Filtered(*MakeEq(1, 18100, {9000, -5, 6, 11}), x), x);
  EXPECT_EQ(Filtered(*MakeEq(1, 8000, {9000, 20, 6, 15}), x), Scaled(x, 10));  // A plain gain.
}

}  // namespace
}  // namespace quorel::test
