// Copies, sums, gains and mixers over arrays of samples.
//
// An output may be one of the inputs, and a count below 1 does nothing. A gain within one float
// epsilon of zero counts as exactly zero. Gain matrices are row-major by input: the gain from input
// i to output o is gains[i * outCount + o].
#pragma once

#include "dsp/planar.h"

namespace quorel {

void CopyFloats(float* dst, const float* src, int n);
void CopyFloatsSrcFirst(const float* src, float* dst, int n);

// On `n` interleaved {re, im} pairs.
void ComplexMultiply(float* out, const float* a, const float* b, int n);

void AddFloats(const float* a, const float* b, float* out, int n);
void AddChannels(ConstPlanar a, ConstPlanar b, Planar out, int n, int channels);

// Adds every channel to what `out` already holds.
void SumChannels(ConstPlanar in, float* out, int n, int channels);

void ScaleFloats(const float* in, float* out, int n, float g);
void ScaleChannels(ConstPlanar in, Planar out, int n, float g, int channels);
void ScaleAddFloats(const float* in, float* out, int n, float g);

// Replaces `out` with the weighted sum of the channels.
void MixChannels(ConstPlanar in, float* out, int n, const float* gains, int channels);

// (a * c + b * d) * g
float ScaledDot2(float a, float b, float c, float d, float g);

// The gain stops one step short of g1, so that a following call that starts there joins smoothly.
void ScaleFloatsRamp(const float* in, float* out, int n, float g0, float g1);
void ScaleAddFloatsRamp(const float* in, float* out, int n, float g0, float g1);

// These two mix from a copy of the inputs, which they allocate: not for the audio thread.
void MatrixMix(ConstPlanar in, Planar out, int n, const float* gains, int inCount, int outCount);
void MatrixMixRamp(ConstPlanar in, Planar out, int n, const float* gainsStart,
                   const float* gainsEnd, int inCount, int outCount);

// Copies to each output the first input whose gain to it is unity, and leaves it alone if none is.
// There is no scratch copy: a later output sees an input that an earlier one overwrote.
void MatrixRoute(ConstPlanar in, Planar out, int n, const float* gains, int inCount, int outCount);

}  // namespace quorel
