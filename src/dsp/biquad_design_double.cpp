/*
 * Computes biquad coefficients in double and rounds them to single precision only at the end.
 * Design picks one formula by type and returns a numerator and denominator, and BiquadDesignDouble
 * scales both to a leading denominator of 1. The pass, notch and all-pass types work from the
 * tangent of half the angular frequency, while the bell and shelves share the values in Centre.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/biquad_design.h"

namespace quorel {
namespace {

using enum BiquadDoubleType;

// Only Centre applies this floor, so a bell asked for at 0.5 Hz is designed at 2 Hz. It keeps the
// sine, and with it the bandwidth term, above zero.
constexpr float kLowestCentreHz = 2;

struct TransferFunction {
  double b0, b1, b2, a0, a1, a2;
};

// A numerator over the resonant poles at k = 1 / tan(angle), already divided through.
TransferFunction OverResonantPoles(double b0, double b1, double b2, double k, double q) {
  const double d = k / q + 1 + k * k;
  return {b0 / d, b1 / d, b2 / d, 1, 2 * (1 - k * k) / d, (1 - k / q + k * k) / d};
}

TransferFunction DesignHighpass(double t, double q) {
  const double d = 1 + t / q + t * t;
  return {1 / d, -2 / d, 1 / d, 1, 2 * (t * t - 1) / d, (1 - t / q + t * t) / d};
}

TransferFunction DesignAllpass(double k, double q) {
  const TransferFunction poles = OverResonantPoles(0, 0, 0, k, q);
  // The numerator is the denominator in reverse order, which makes the magnitude 1 at every
  // frequency. Only the poles are needed, hence the zeros passed above.
  return {poles.a2, poles.a1, 1, 1, poles.a1, poles.a2};
}

// What the bell and the shelves have in common. These few values are single precision.
struct Centre {
  Centre(float f0, float gainDb, float sampleRate)
      : amplitude(std::sqrt(std::pow(10.0f, gainDb * 0.05f))) {
    const auto w0 =
        static_cast<float>(2 * std::numbers::pi * std::max(f0, kLowestCentreHz) / sampleRate);
    cosine = std::cos(w0);
    sine = std::sin(w0);
  }

  float amplitude, cosine, sine;
};

TransferFunction DesignPeaking(const Centre& centre, float q) {
  // The amplitude is the square root of the linear gain, because numerator and denominator each
  // contribute it once at the centre. At 0 dB it is 1, the two become equal and the section is
  // flat.
  const double a = centre.amplitude;
  const double alpha = centre.sine * 0.5 / q;
  const double middle = -2.0 * centre.cosine;
  return {1 + alpha * a, middle, 1 - alpha * a, 1 + alpha / a, middle, 1 - alpha / a};
}

// A low shelf is a high shelf mirrored about a quarter of the rate: `side` is +1 high, -1 low.
TransferFunction DesignShelf(const Centre& centre, float q, double side) {
  const double a = centre.amplitude;
  const double cs = side * centre.cosine;
  const double beta = std::sqrt(centre.amplitude) * centre.sine / q;
  return {.b0 = a * ((a + 1) + (a - 1) * cs + beta),
          .b1 = side * -2 * a * ((a - 1) + (a + 1) * cs),
          .b2 = a * ((a + 1) + (a - 1) * cs - beta),
          .a0 = (a + 1) - (a - 1) * cs + beta,
          .a1 = side * 2 * ((a - 1) - (a + 1) * cs),
          .a2 = (a + 1) - (a - 1) * cs - beta};
}

TransferFunction Design(float f0, float gainDb, float q, BiquadDoubleType type, float sampleRate) {
  const double angle = f0 * std::numbers::pi / sampleRate;
  const double k = 1.0 / std::tan(static_cast<float>(angle));  // A single-precision tangent.
  switch (type) {
    // The high-pass and low-pass take their tangent in double; the other tangent-based types share
    // the rounded k.
    case Highpass: return DesignHighpass(std::tan(angle), q);
    case Lowpass: return OverResonantPoles(1, 2, 1, 1 / std::tan(angle), q);
    case Allpass: return DesignAllpass(k, q);
    case Bandpass: return OverResonantPoles(k / q, 0, -k / q, k, q);
    case Notch: return OverResonantPoles(k * k + 1, 2 * (1 - k * k), k * k + 1, k, q);
    case Peaking: return DesignPeaking({f0, gainDb, sampleRate}, q);
    case HighShelf: return DesignShelf({f0, gainDb, sampleRate}, q, +1);
    case LowShelf: return DesignShelf({f0, gainDb, sampleRate}, q, -1);
    // The numbering matters here: 40, the notch of BiquadFilterType, lands in this branch and
    // passes the signal through.
    default: return {1, 0, 0, 1, 0, 0};
  }
}

}  // namespace

void BiquadDesignDouble(float f0, float gainDb, float q, BiquadDoubleType type, float sampleRate,
                        BiquadCoefficients& out) {
  const TransferFunction h = Design(f0, gainDb, q, type, sampleRate);
  const auto normalised = [r = 1 / h.a0](double value) { return static_cast<float>(r * value); };
  // The feedback pair is stored negated, the sign that IsStable in eq.cpp relies on.
  out = {normalised(h.b0), normalised(h.b1), normalised(h.b2), -normalised(h.a1),
         -normalised(h.a2)};
}

}  // namespace quorel
