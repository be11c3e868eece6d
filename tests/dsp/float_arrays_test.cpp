#include "dsp/float_arrays.h"

#include <gtest/gtest.h>

#include "dsp/fir.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

TEST(FloatArrays, ElementwiseOperationsWorkInPlace) {
  StereoSignal x{{1, 2}, {3, 4}};
  const auto channels = x.At(0);
  ComplexMultiply(x.left.data(), x.left.data(), x.right.data(), 1);
  EXPECT_EQ(x.left, (Signal{-5, 10}));

  AddChannels(channels.data(), channels.data(), channels.data(), 2, 2);
  ScaleChannels(channels.data(), channels.data(), 2, 0.25f, 2);
  EXPECT_EQ(x, (StereoSignal{{-2.5, 5}, {1.5, 2}}));

  Signal out(2);
  CopyFloatsSrcFirst(x.right.data(), out.data(), 1);
  SumChannels(channels.data(), out.data(), 2, 2);
  EXPECT_EQ(out, (Signal{0.5, 7}));
  EXPECT_EQ(ScaledDot2(1, 2, 3, 4, 0.5f), 5.5f);
}

TEST(FloatArrays, AGainWithinAnEpsilonOfZeroIsZero) {
  StereoSignal in{{1e9f}, {4}};
  Signal out{7};
  ScaleAddFloats(in.left.data(), out.data(), 1, 1e-8f);
  EXPECT_EQ(out[0], 7);
  ScaleFloats(in.left.data(), out.data(), 1, 1e-6f);
  EXPECT_FLOAT_EQ(out[0], 1000);
  MixChannels(in.At(0).data(), out.data(), 1, std::array{1e-8f, 0.5f}.data(), 2);
  EXPECT_EQ(out[0], 2);
  ScaleFloatsRamp(in.left.data(), out.data(), 1, 1e-9f, 1e-9f);
  EXPECT_EQ(out[0], 0);
}

TEST(FloatArrays, MatrixMixersMayOverwriteTheirInputs) {
  // Two inputs to three outputs, with a row for each input.
  const float start[] = {1, 2, 3, 4, 5, 6}, end[] = {5, 2, 3, 4, 1, 14};
  std::array<Signal, 3> x;
  const auto refill = [&] {
    x = {Signal(4, 1), Signal(4, 10), Signal(4, 99)};
    return std::array{x[0].data(), x[1].data(), x[2].data()};
  };
  auto channels = refill();
  MatrixMix(channels.data(), channels.data(), 4, start, 2, 3);
  EXPECT_EQ(x, (std::array{Signal(4, 41), Signal(4, 52), Signal(4, 63)}));

  // A ramp stops one step short of its target.
  channels = refill();
  MatrixMixRamp(channels.data(), channels.data(), 4, start, end, 2, 3);
  EXPECT_EQ(x,
            (std::array{Signal{41, 42, 43, 44}, Signal{52, 42, 32, 22}, Signal{63, 83, 103, 123}}));
}

TEST(FloatArrays, RoutingCopiesOnlyUnityGains) {
  StereoSignal in{{1}, {2}}, out{{9}, {9}};
  const float gains[] = {0.5f, 0, 1.0000001f, 0.9f};
  MatrixRoute(in.At(0).data(), out.At(0).data(), 1, gains, 2, 2);
  EXPECT_EQ(out, (StereoSignal{{2}, {9}}));
}

TEST(Fir, ConvolvesAndSumsInDouble) {
  Signal out(3);
  FirProcess(Signal{1, 10, 100}.data(), 3, Signal{999, 1, 2, 3, 4, 5}.data(), 3, out.data());
  EXPECT_EQ(out, (Signal{123, 234, 345}));

  FirProcess(Signal{1, 1, 1}.data(), 3, Signal{0, -1e8f, 1, 1e8f}.data(), 1, out.data());
  EXPECT_EQ(out[0], 1);
}

TEST(Fir, CircularCallsOfAnyLengthContinueOneFilter) {
  constexpr int kTaps = 5, kLength = 100;
  const Signal h = Noise(kTaps, 1, 1);
  const Signal padded = Delayed(Noise(kTaps + kLength, 1, 2), kTaps);
  Signal expected(kLength);
  FirProcess(h.data(), kTaps, padded.data(), kLength, expected.data());

  for (const std::vector<int>& cuts : {std::vector{10}, {1}, {7, 0, 3, 12}}) {
    Signal x(padded.begin() + kTaps, padded.end()), ring(kTaps);
    InPieces(kLength, cuts, [&](size_t first, int n) {
      FirProcessCircular(h.data(), kTaps, &x[first], n, ring.data(), &x[first]);
    });
    EXPECT_EQ(x, expected);
  }
}

}  // namespace
}  // namespace quorel::test
