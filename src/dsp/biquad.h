// Second-order sections: their coefficients, their state and the kernels that run them.
//
// The caller owns everything. State that is all zero is silence. A block kernel may work in place,
// and does nothing for a count below 1. The formulas are templates so that filters which run in
// lanes (see lanes.h) share them; their order of operations is part of the sound.
#pragma once

#include <array>

namespace quorel {

// Divided by a0, with the feedback terms negated so that every kernel adds: c = -a / a0.
template <class T>
struct BasicBiquadCoefficients {
  T b0, b1, b2, c1, c2;
};
using BiquadCoefficients = BasicBiquadCoefficients<float>;
static_assert(sizeof(BiquadCoefficients) == 5 * sizeof(float), "a cascade is a flat array");

inline constexpr BiquadCoefficients kPassThroughSection{1, 0, 0, 0, 0};

// ---- Transposed direct form II ----

template <class T>
struct BasicBiquadState {
  T s1{}, s2{};
};
using BiquadState = BasicBiquadState<float>;

// A section with y substituted into the state update, which then need not wait for the output.
template <class T>
struct TransposedSection {
  explicit TransposedSection(const BasicBiquadCoefficients<T>& c)
      : b0(c.b0), k1(c.b1 + c.c1 * c.b0), k2(c.b2 + c.c2 * c.b0), c1(c.c1), c2(c.c2) {}

  T Step(T x, BasicBiquadState<T>& state) const {
    const auto [s1, s2] = state;
    state = {k1 * x + s2 + c1 * s1, c2 * s1 + k2 * x};
    return b0 * x + s1;
  }

  T b0, k1, k2, c1, c2;
};

float BiquadSample(float x, const BiquadCoefficients& section, BiquadState& state);
void BiquadBlock(const float* in, float* out, int n, const BiquadCoefficients& section,
                 BiquadState& state);
float BiquadCascadeSample(float x, const BiquadCoefficients* sections, BiquadState* states,
                          int sectionCount);
void BiquadCascadeProcess(const float* in, float* out, int n, const BiquadCoefficients* sections,
                          BiquadState* states, int sectionCount);

// The textbook form, with numerator and denominator apart. a[0] is taken as 1.
template <class T>
T BiquadSampleBA(const T* b, const T* a, T x, BasicBiquadState<T>& state) {
  const T y = b[0] * x + state.s1;
  state = {b[1] * x + state.s2 - a[1] * y, b[2] * x - a[2] * y};
  return y;
}

void BiquadSampleBAIndirect(const float* b, const float* a, const float* x, BiquadState& state,
                            float* y);

// ---- Direct form I ----

// The previous two inputs, then the previous two outputs.
using BiquadDf1State = std::array<float, 4>;

// `history` holds 2 * sectionCount + 2 values: the previous two inputs, then the previous two
// outputs of each section, which double as the next section's previous inputs.
template <class T>
T BiquadDf1CascadeSample(T x, const BasicBiquadCoefficients<T>* sections, T* history,
                         int sectionCount) {
  T* h = history;
  for (int k = 0; k < sectionCount; ++k, h += 2) {
    const auto& c = sections[k];
    const T y = c.b0 * x + c.b1 * h[0] + c.b2 * h[1] + c.c1 * h[2] + c.c2 * h[3];
    h[1] = h[0];
    h[0] = x;
    x = y;
  }
  h[1] = h[0];
  h[0] = x;
  return x;
}

template <class T>
using DualBiquad = std::array<BasicBiquadCoefficients<T>, 2>;
template <class T>
using DualBiquadHistory = std::array<T, 6>;

template <class T>
T DualBiquadSample(T x, const DualBiquad<T>& sections, DualBiquadHistory<T>& history) {
  return BiquadDf1CascadeSample(x, sections.data(), history.data(), 2);
}

float BiquadDf1Sample(float x, const BiquadCoefficients& section, BiquadDf1State& state);
void BiquadDf1Block(const float* in, float* out, int n, const BiquadCoefficients& section,
                    BiquadDf1State& state);
void BiquadDf1CascadeBlock(const float* in, float* out, int n, const BiquadCoefficients* sections,
                           float* history, int sectionCount);

}  // namespace quorel
