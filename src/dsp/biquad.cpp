#include "dsp/biquad.h"

namespace quorel {

float BiquadSample(float x, const BiquadCoefficients& section, BiquadState& state) {
  return TransposedSection(section).Step(x, state);
}

void BiquadBlock(const float* in, float* out, int n, const BiquadCoefficients& section,
                 BiquadState& state) {
  const TransposedSection filter(section);
  BiquadState local = state;
  for (int i = 0; i < n; ++i) out[i] = filter.Step(in[i], local);
  state = local;
}

float BiquadCascadeSample(float x, const BiquadCoefficients* sections, BiquadState* states,
                          int sectionCount) {
  for (int k = 0; k < sectionCount; ++k) x = BiquadSample(x, sections[k], states[k]);
  return x;
}

void BiquadCascadeProcess(const float* in, float* out, int n, const BiquadCoefficients* sections,
                          BiquadState* states, int sectionCount) {
  for (int i = 0; i < n; ++i) out[i] = BiquadCascadeSample(in[i], sections, states, sectionCount);
}

void BiquadSampleBAIndirect(const float* b, const float* a, const float* x, BiquadState& state,
                            float* y) {
  *y = BiquadSampleBA(b, a, *x, state);
}

float BiquadDf1Sample(float x, const BiquadCoefficients& section, BiquadDf1State& state) {
  return BiquadDf1CascadeSample(x, &section, state.data(), 1);
}

void BiquadDf1Block(const float* in, float* out, int n, const BiquadCoefficients& section,
                    BiquadDf1State& state) {
  BiquadDf1State local = state;
  for (int i = 0; i < n; ++i) out[i] = BiquadDf1Sample(in[i], section, local);
  state = local;
}

void BiquadDf1CascadeBlock(const float* in, float* out, int n, const BiquadCoefficients* sections,
                           float* history, int sectionCount) {
  for (int i = 0; i < n; ++i) {
    out[i] = BiquadDf1CascadeSample(in[i], sections, history, sectionCount);
  }
}

}  // namespace quorel
