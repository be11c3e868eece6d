/*
 * Checks the fast transforms against a slow sum over their definition. The slow spectrum is the
 * reference, and the inverse must then give the input back times a known factor. The transforms
 * take arrays counted from 1, so signals and references both get a leading zero before they are
 * compared.
 */
#include "restoration/fft.h"

#include <gtest/gtest.h>

#include "support/signals.h"

namespace quorel::test {
namespace {

// Bins 0 to count - 1 by the definition, with its positive exponent, interleaved.
Signal SlowTransform(const Signal& x, size_t count) {
  Signal spectrum;
  for (size_t k = 0; k < count; ++k) {
    const auto bin = ResponseAt(x, -static_cast<double>(k), static_cast<double>(x.size()));
    spectrum.push_back(static_cast<float>(bin.real()));
    spectrum.push_back(static_cast<float>(bin.imag()));
  }
  return spectrum;
}

Signal OneBased(Signal x) {
  x.insert(x.begin(), 0);
  return x;
}

TEST(Fft, TheRealTransformMatchesTheDefinitionAndInverts) {
  const Signal x = Noise(1024, 1);
  Signal packed = SlowTransform(x, 513);
  // Bins 0 and 512 of a real signal have no imaginary part, so bin 512 goes in the second slot of
  // bin 0, and 513 bins fit in 1024 floats.
  packed[1] = packed[1024];
  packed.resize(1024);

  for (const int32_t inverse : {-1, 0, 2}) {
    Signal data = OneBased(x);
    RealFft1024(data.data(), kFftForward);
    EXPECT_LT(ErrorDb(data, OneBased(packed)), -130);
    RealFft1024(data.data(), inverse);
    EXPECT_LT(ErrorDb(data, OneBased(Scaled(x, 512))), -130);
  }
}

TEST(Fft, TwoRealArraysShareOneComplexTransform) {
  for (const uint32_t n : {1, 2, 64}) {
    const Signal a = Noise(n, 1, 1), b = Noise(n, 1, 2);
    Signal first(2 * n + 1), second(2 * n + 1);
    TwoRealFft(OneBased(a).data(), OneBased(b).data(), first.data(), second.data(), n);
    EXPECT_LT(ErrorDb(first, OneBased(SlowTransform(a, n))), -130) << n;
    EXPECT_LT(ErrorDb(second, OneBased(SlowTransform(b, n))), -130) << n;

    ComplexFft(first.data(), n, kFftInverse);
    // The inverse does not divide by n, so a comes back n times as large, with zero imaginary
    // parts.
    const Signal real = Interleaved({Scaled(a, static_cast<float>(n)), Signal(n)});
    EXPECT_LT(ErrorDb(first, OneBased(real)), -130) << n;
  }
}

}  // namespace
}  // namespace quorel::test
