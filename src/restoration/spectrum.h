// The shapes of Restora's data.
//
// A frame of 1024 samples gives a spectrum of 512 positions, split into a real and an imaginary
// array. Position 0 pairs the DC value with the Nyquist value, and is treated like any other. Most
// stages work on the lower half only, up to a quarter of the sample rate: those are the "bins".
#pragma once

#include <array>

#include "dsp/lanes.h"

namespace quorel {

inline constexpr int kRestoraFrameSize = 1024;
inline constexpr int kRestoraHop = 512;
inline constexpr int kPositionCount = 512;
inline constexpr int kBinCount = 256;

using PositionArray = std::array<float, kPositionCount>;
using BinArray = std::array<float, kBinCount>;

// Left, then right.
template <class T>
using Stereo = std::array<T, 2>;

// Keeps divisors and logarithms away from zero. Steps in double use the unrounded value.
inline constexpr double kTinyWide = 1e-5;
inline constexpr float kTiny = 1e-5f;

// value % of `whole`, computed in double.
inline float Percent(float value, float whole = 1) { return Narrow(value * 0.01 * whole); }

// NaN counts as 1.
inline float Clamp01(float x) { return x < 0 ? 0 : x <= 1 ? x : 1; }

}  // namespace quorel
