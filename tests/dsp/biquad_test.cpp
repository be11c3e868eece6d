#include "dsp/biquad.h"

#include <gtest/gtest.h>

#include <numbers>

#include "dsp/biquad_design.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

constexpr float kRate = 48000;
constexpr float kCentre = 3000;
constexpr float kQ = 0.8f;
constexpr double kRootHalf = std::numbers::sqrt2 / 2;

BiquadCoefficients Design(BiquadFilterType type, float gainDb, float f0 = kCentre) {
  BiquadCoefficients section;
  BiquadDesign(f0, gainDb, kQ, type, kRate, section);
  return section;
}

double GainAt(const BiquadCoefficients& section, double hz) {
  return std::abs(ResponseAt(section, hz, kRate));
}

void ExpectGains(const BiquadCoefficients& section, double atDc, double atCentre, double atTop) {
  EXPECT_NEAR(GainAt(section, 0), atDc, 1e-4);
  EXPECT_NEAR(GainAt(section, kCentre), atCentre, 1e-4);
  EXPECT_NEAR(GainAt(section, kRate / 2), atTop, 1e-4);
}

// The gains at the centre are those of the analogue prototypes at s = j.
TEST(BiquadDesign, EveryTypeHasTheGainsOfItsPrototype) {
  using enum BiquadFilterType;
  const double a = std::pow(10, 6.0 / 20);
  const double shelf1 = std::hypot(a, 1) * kRootHalf;
  const double shelf2 = std::hypot(a - 1, std::sqrt(a) / kQ) * kQ;
  const struct {
    BiquadFilterType type;
    double atDc, atCentre, atTop;
  } cases[] = {
      {Highpass1, 0, kRootHalf, 1},
      {Highpass2, 0, kQ, 1},
      {Lowpass1, 1, kRootHalf, 0},
      {Lowpass2, 1, kQ, 0},
      {Allpass1, 1, 1, 1},
      {Allpass2, 1, 1, 1},
      {Peaking, 1, a, 1},
      {HighShelf1, 1, shelf1, a},
      {LowShelf1, a, shelf1, 1},
      {Bandpass, 0, 1, 0},
      {Gain, a, a, a},
      {HighShelf2, 1, shelf2, a},
      {LowShelf2, a, shelf2, 1},
      {Notch, 1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ExpectGains(Design(c.type, 6), c.atDc, c.atCentre, c.atTop);
  }
  EXPECT_NEAR(ResponseAt(Design(Allpass1, 0), kCentre, kRate).imag(), -1, 1e-4);
  EXPECT_NEAR(ResponseAt(Design(Allpass2, 0), kCentre, kRate).real(), -1, 1e-4);
}

TEST(BiquadDesign, ACutUndoesABoost) {
  using enum BiquadFilterType;
  for (const auto type : {Peaking, HighShelf1, LowShelf1, HighShelf2, LowShelf2}) {
    for (const double hz : {500, 2500, 9000}) {
      EXPECT_NEAR(GainAt(Design(type, 9), hz) * GainAt(Design(type, -9), hz), 1, 1e-4);
    }
  }
}

TEST(BiquadDesign, UnknownTypesPassThroughWhateverTheFrequency) {
  for (const int code : {0, 3, 18, 39, 41, -1}) {
    const auto [b0, b1, b2, c1, c2] = Design(static_cast<BiquadFilterType>(code), 6, 0);
    EXPECT_EQ((std::array{b0, b1, b2, c1, c2}), (std::array<float, 5>{1, 0, 0, 0, 0})) << code;
  }
}

TEST(BiquadDesignDouble, EveryTypeHasTheGainsOfItsPrototype) {
  using enum BiquadDoubleType;
  const double a = std::pow(10, 6.0 / 20);
  const struct {
    BiquadDoubleType type;
    double atDc, atCentre, atTop;
  } cases[] = {
      {Highpass, 0, kQ, 1},
      {Lowpass, 1, kQ, 0},
      {Allpass, 1, 1, 1},
      {Peaking, 1, a, 1},
      {Bandpass, 0, 1, 0},
      {HighShelf, 1, std::sqrt(a), a},
      {LowShelf, a, std::sqrt(a), 1},
      {Notch, 1, 0, 1},
      {BiquadDoubleType{40}, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    BiquadCoefficients section;
    BiquadDesignDouble(kCentre, 6, kQ, c.type, kRate, section);
    ExpectGains(section, c.atDc, c.atCentre, c.atTop);
  }
}

// Each against its analogue prototype, off the centre, where its Q shows.
TEST(BiquadDesignDouble, EveryTypeHasTheWidthOfItsPrototype) {
  using enum BiquadDoubleType;
  const double a = std::pow(10, 6.0 / 40), q = kQ, shelfQ = q / std::sqrt(a);
  for (const double hz : {1500, 5000}) {
    const auto warped = [](double f) { return std::tan(std::numbers::pi * f / kRate); };
    const std::complex s(0.0, warped(hz) / warped(kCentre));
    const auto poles = s * s + s / q + 1.0;
    const auto shelfLow = s * s + s / shelfQ + a, shelfHigh = a * s * s + s / shelfQ + 1.0;
    const std::pair<BiquadDoubleType, std::complex<double>> cases[] = {
        {Highpass, s * s / poles},
        {Lowpass, 1.0 / poles},
        {Allpass, (s * s - s / q + 1.0) / poles},
        {Peaking, (s * s + s * a / q + 1.0) / (s * s + s / (a * q) + 1.0)},
        {Bandpass, s / q / poles},
        {HighShelf, a * shelfHigh / shelfLow},
        {LowShelf, a * shelfLow / shelfHigh},
        {Notch, (s * s + 1.0) / poles},
    };
    for (const auto& [type, expected] : cases) {
      BiquadCoefficients section;
      BiquadDesignDouble(kCentre, 6, kQ, type, kRate, section);
      EXPECT_LT(std::abs(ResponseAt(section, hz, kRate) - expected), 1e-4)
          << static_cast<int>(type) << " at " << hz;
    }
  }
}

TEST(CrossoverDesign, AlignmentsHaveTheirCornerGainAndSlope) {
  const struct {
    int highpass, lowpass, order;
    double cornerDb;
  } cases[] = {{1, 5, 1, -3},   {19, 27, 2, -3},   {20, 28, 2, -4.7}, {21, 29, 2, -6},
               {22, 30, 3, -3}, {23, 31, 3, -6.3}, {24, 32, 4, -3},   {25, 33, 4, -7.8},
               {26, 34, 4, -6}, {7, 0, 0, 0}};
  const auto gainDb = [](int type, double hz) {
    DualBiquad<float> sections;
    CrossoverDesign(2000, static_cast<CrossoverType>(type), 192000, sections);
    return Db(std::abs(ResponseAt(sections[0], hz, 192000) * ResponseAt(sections[1], hz, 192000)));
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highpass);
    EXPECT_NEAR(gainDb(c.highpass, 2000), c.cornerDb, 0.15);
    EXPECT_NEAR(gainDb(c.lowpass, 2000), c.cornerDb, 0.15);
    EXPECT_NEAR(gainDb(c.highpass, 200) - gainDb(c.highpass, 100), 6 * c.order, 0.2);
    EXPECT_NEAR(gainDb(c.lowpass, 10), 0, 0.05);
  }
}

TEST(BiquadKernels, EveryFormRealisesTheSameFilter) {
  const DualBiquad<float> sections{Design(BiquadFilterType::Highpass2, 0),
                                   Design(BiquadFilterType::Peaking, 6, 7000)};
  const auto expectFilter = [&](const char* form, auto run) {
    Signal x = Impulse(500);
    InPieces(x.size(), {3, 0, 40}, [&](size_t first, int n) { run(&x[first], n); });
    for (const double hz : {1000, 3000, 7000}) {
      const auto expected = ResponseAt(sections[0], hz, kRate) * ResponseAt(sections[1], hz, kRate);
      EXPECT_LT(std::abs(ResponseAt(x, hz, kRate) - expected), 1e-5) << form;
    }
  };

  expectFilter("block", [&, s = std::array<BiquadState, 2>{}](float* x, int n) mutable {
    for (int k = 0; k < 2; ++k) BiquadBlock(x, x, n, sections[k], s[k]);
  });
  expectFilter("cascade", [&, s = std::array<BiquadState, 2>{}](float* x, int n) mutable {
    BiquadCascadeProcess(x, x, n, sections.data(), s.data(), 2);
  });
  expectFilter("direct block", [&, s = std::array<BiquadDf1State, 2>{}](float* x, int n) mutable {
    for (int k = 0; k < 2; ++k) BiquadDf1Block(x, x, n, sections[k], s[k]);
  });
  expectFilter("direct cascade", [&, h = DualBiquadHistory<float>{}](float* x, int n) mutable {
    BiquadDf1CascadeBlock(x, x, n, sections.data(), h.data(), 2);
  });
  expectFilter("separate arrays", [&, s = std::array<BiquadState, 2>{}](float* x, int n) mutable {
    for (int k = 0; k < 2; ++k) {
      const BiquadCoefficients& c = sections[k];
      const float b[] = {c.b0, c.b1, c.b2}, a[] = {99, -c.c1, -c.c2};
      for (int i = 0; i < n; ++i) BiquadSampleBAIndirect(b, a, x + i, s[k], x + i);
    }
  });
}

}  // namespace
}  // namespace quorel::test
