#include "dsp/biquad_design.h"

#include <cmath>

#include "dsp/numeric.h"

namespace quorel {
namespace {

using enum BiquadFilterType;

constexpr float kPi = 3.1415927f;

// Coefficients of z^0, z^-1 and z^-2.
using Polynomial = std::array<float, 3>;

struct TransferFunction {
  Polynomial numerator, denominator;
};

// Analogue polynomials after the bilinear transform, with k = 1 / tan(pi * f0 / sampleRate).
Polynomial FirstOrder(float constant, float linear) {
  return {constant + linear, constant - linear, 0};
}

Polynomial SecondOrder(float constant, float linear, float square) {
  return {linear + constant + square, 2 * (constant - square), constant - linear + square};
}

TransferFunction Prototype(BiquadFilterType type, float k, float gain, float q) {
  const float k2 = k * k;
  const Polynomial poles1 = FirstOrder(1, k);
  const Polynomial poles2 = SecondOrder(1, k / q, k2);

  // A boost shapes the numerator and a cut the denominator, so that each undoes the other exactly.
  const float boost = gain > 1 ? gain : 1;
  const float cut = gain > 1 ? 1 : 1 / gain;
  const float bellQ = gain < 1 ? q * gain : q;
  const float boostDamping = std::sqrt(boost) * k / q;
  const float cutDamping = std::sqrt(cut) * k / q;

  switch (type) {
    case Highpass1: return {{k, -k, 0}, poles1};
    case Highpass2: return {{k2, -2 * k2, k2}, poles2};
    case Lowpass1: return {{1, 1, 0}, poles1};
    case Lowpass2: return {{1, 2, 1}, poles2};
    case Allpass1: return {{poles1[1], poles1[0], 0}, poles1};
    case Allpass2: return {{poles2[2], poles2[1], poles2[0]}, poles2};
    case Peaking: return {SecondOrder(1, gain * k / bellQ, k2), SecondOrder(1, k / bellQ, k2)};
    case HighShelf1: return {FirstOrder(1, boost * k), FirstOrder(1, cut * k)};
    case LowShelf1: return {FirstOrder(boost, k), FirstOrder(cut, k)};
    case Bandpass: return {{k / q, 0, -k / q}, poles2};
    case Gain: return {{gain, 0, 0}, {1, 0, 0}};
    case HighShelf2:
      return {SecondOrder(1, boostDamping, boost * k2), SecondOrder(1, cutDamping, cut * k2)};
    case LowShelf2: return {SecondOrder(boost, boostDamping, k2), SecondOrder(cut, cutDamping, k2)};
    case Notch: return {SecondOrder(1, 0, k2), poles2};
    default: return {{1, 0, 0}, {1, 0, 0}};
  }
}

struct CrossoverSection {
  BiquadFilterType type = PassThrough;
  float q = 0.707f;
  float spread = 1;  // Low-passes sit at f0 times this, high-passes at f0 divided by it.
};

std::array<CrossoverSection, 2> CrossoverSections(CrossoverType type) {
  using C = CrossoverType;
  switch (type) {
    case C::Highpass1: return {{{Highpass1}}};
    case C::Lowpass1: return {{{Lowpass1}}};
    case C::HighpassButterworth2: return {{{Highpass2}}};
    case C::HighpassBessel2: return {{{Highpass2, 0.58f}}};
    case C::HighpassLinkwitzRiley2: return {{{Highpass2, 0.5f}}};
    case C::HighpassButterworth3: return {{{Highpass2, 1.0f}, {Highpass1}}};
    case C::HighpassBessel3: return {{{Highpass2, 0.69f, 1.03f}, {Highpass1, 0.707f, 0.93f}}};
    case C::HighpassButterworth4: return {{{Highpass2, 1.31f}, {Highpass2, 0.54f}}};
    case C::HighpassBessel4: return {{{Highpass2, 0.81f, 1.04f}, {Highpass2, 0.52f, 0.93f}}};
    case C::HighpassLinkwitzRiley4: return {{{Highpass2}, {Highpass2}}};
    case C::LowpassButterworth2: return {{{Lowpass2}}};
    case C::LowpassBessel2: return {{{Lowpass2, 0.58f}}};
    case C::LowpassLinkwitzRiley2: return {{{Lowpass2, 0.5f}}};
    case C::LowpassButterworth3: return {{{Lowpass2, 1.0f}, {Lowpass1}}};
    case C::LowpassBessel3: return {{{Lowpass2, 0.69f, 1.03f}, {Lowpass1, 0.707f, 0.93f}}};
    case C::LowpassButterworth4: return {{{Lowpass2, 1.31f}, {Lowpass2, 0.54f}}};
    case C::LowpassBessel4: return {{{Lowpass2, 0.81f, 1.04f}, {Lowpass2, 0.52f, 0.93f}}};
    case C::LowpassLinkwitzRiley4: return {{{Lowpass2}, {Lowpass2}}};
    default: return {};
  }
}

float CornerOf(const CrossoverSection& section, double f0) {
  const bool highpass = section.type == Highpass1 || section.type == Highpass2;
  return static_cast<float>(highpass ? f0 / section.spread : f0 * section.spread);
}

}  // namespace

void BiquadDesign(float f0, float gainDb, float q, BiquadFilterType type, float sampleRate,
                  BiquadCoefficients& out) {
  const float angle = f0 * kPi / sampleRate;
  const float k = 1 / static_cast<float>(std::tan(double{angle}));
  const auto [b, a] = Prototype(type, k, PowerOfTen(gainDb * 0.05), q);
  const float r = 1 / a[0];
  out = {r * b[0], r * b[1], r * b[2], -(a[1] * r), -(a[2] * r)};
}

void HighpassDesign(float f0, float q, float sampleRate, BiquadCoefficients& out) {
  BiquadDesign(f0, 0, q, Highpass2, sampleRate, out);
}

void CrossoverDesign(float f0, CrossoverType type, float sampleRate, DualBiquad<float>& out) {
  const auto sections = CrossoverSections(type);
  for (size_t i = 0; i < sections.size(); ++i) {
    const CrossoverSection& section = sections[i];
    BiquadDesign(CornerOf(section, f0), 0, section.q, section.type, sampleRate, out[i]);
  }
}

}  // namespace quorel
