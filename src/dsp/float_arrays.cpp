/*
 * Copies, scales, adds and mixes float arrays, one channel at a time or across planar channels.
 * The channel versions loop over the single-array ones, and MatrixMix is MatrixMixRamp with equal
 * start and end gains. Functions that scale write their output, whereas those that scale and add
 * need it to hold valid samples already.
 */
#include "dsp/float_arrays.h"

#include <cmath>
#include <limits>
#include <vector>

namespace quorel {
namespace {

// The limit is about 1.2e-7, so IsUnityGain tolerates only rounding error around 1.
bool IsZeroGain(float g) { return std::fabs(g) <= std::numeric_limits<float>::epsilon(); }
bool IsUnityGain(float g) { return IsZeroGain(g - 1); }

template <class Apply>
void ForEachRampGain(int n, float g0, float g1, Apply apply) {
  // The last sample stops one step short of g1, so a following block can start there: 0 to 1 over
  // four samples gives 0, 0.25, 0.5, 0.75.
  const float step = (g1 - g0) / static_cast<float>(n);
  float g = g0;
  for (int i = 0; i < n; ++i) {
    apply(i, g);
    g += step;
  }
}

}  // namespace

void CopyFloats(float* dst, const float* src, int n) {
  for (int i = 0; i < n; ++i) dst[i] = src[i];
}

void CopyFloatsSrcFirst(const float* src, float* dst, int n) { CopyFloats(dst, src, n); }

void ComplexMultiply(float* out, const float* a, const float* b, int n) {
  for (int i = 0; i < n; ++i, a += 2, b += 2, out += 2) {
    // Both parts are computed before either is stored, so `out` may be `a` or `b`.
    const float re = a[0] * b[0] - a[1] * b[1];
    const float im = a[1] * b[0] + a[0] * b[1];
    out[0] = re;
    out[1] = im;
  }
}

void AddFloats(const float* a, const float* b, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = a[i] + b[i];
}

void AddChannels(ConstPlanar a, ConstPlanar b, Planar out, int n, int channels) {
  for (int c = 0; c < channels; ++c) AddFloats(a[c], b[c], out[c], n);
}

void SumChannels(ConstPlanar in, float* out, int n, int channels) {
  // Adds to what `out` already holds; the caller clears it if needed.
  for (int c = 0; c < channels; ++c) AddFloats(out, in[c], out, n);
}

void ScaleFloats(const float* in, float* out, int n, float g) {
  // Writes exact zeros instead of multiplying, so not even an infinity or NaN in the input gets
  // through.
  const bool silent = IsZeroGain(g);
  for (int i = 0; i < n; ++i) out[i] = silent ? 0 : g * in[i];
}

void ScaleChannels(ConstPlanar in, Planar out, int n, float g, int channels) {
  for (int c = 0; c < channels; ++c) ScaleFloats(in[c], out[c], n, g);
}

void ScaleAddFloats(const float* in, float* out, int n, float g) {
  if (IsZeroGain(g)) return;
  for (int i = 0; i < n; ++i) out[i] += g * in[i];
}

void MixChannels(ConstPlanar in, float* out, int n, const float* gains, int channels) {
  // The first channel overwrites `out` and the rest add to it. With no channels `out` stays
  // untouched.
  for (int c = 0; c < channels; ++c) {
    (c == 0 ? ScaleFloats : ScaleAddFloats)(in[c], out, n, gains[c]);
  }
}

float ScaledDot2(float a, float b, float c, float d, float g) { return (a * c + b * d) * g; }

void ScaleFloatsRamp(const float* in, float* out, int n, float g0, float g1) {
  if (g0 == g1) return ScaleFloats(in, out, n, g0);
  ForEachRampGain(n, g0, g1, [&](int i, float g) { out[i] = g * in[i]; });
}

void ScaleAddFloatsRamp(const float* in, float* out, int n, float g0, float g1) {
  if (g0 == g1) return ScaleAddFloats(in, out, n, g0);
  ForEachRampGain(n, g0, g1, [&](int i, float g) { out[i] += g * in[i]; });
}

void MatrixMix(ConstPlanar in, Planar out, int n, const float* gains, int inCount, int outCount) {
  MatrixMixRamp(in, out, n, gains, gains, inCount, outCount);
}

void MatrixMixRamp(ConstPlanar in, Planar out, int n, const float* gainsStart,
                   const float* gainsEnd, int inCount, int outCount) {
  if (n < 1 || inCount < 1) return;
  const size_t stride = n;
  // Copying all inputs first lets outputs share arrays with inputs, at the price of an allocation
  // on each call.
  std::vector<float> scratch(stride * inCount);
  for (int i = 0; i < inCount; ++i) CopyFloats(&scratch[stride * i], in[i], n);

  for (int o = 0; o < outCount; ++o) {
    for (int i = 0; i < inCount; ++i) {
      // Gains are grouped by input: with three outputs, input 1 to output 2 is cell 5.
      const int cell = i * outCount + o;
      const auto mix = i == 0 ? ScaleFloatsRamp : ScaleAddFloatsRamp;
      mix(&scratch[stride * i], out[o], n, gainsStart[cell], gainsEnd[cell]);
    }
  }
}

void MatrixRoute(ConstPlanar in, Planar out, int n, const float* gains, int inCount, int outCount) {
  for (int o = 0; o < outCount; ++o) {
    int i = 0;
    while (i < inCount && !IsUnityGain(gains[i * outCount + o])) ++i;
    // Only the first input at unity gain is copied, unscaled; other gains are ignored. An output
    // with no such input keeps its old contents.
    if (i < inCount) CopyFloats(out[o], in[i], n);
  }
}

}  // namespace quorel
