// Conversions that parameters go through on their way to per-sample values.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace quorel {

// Truncates toward zero. Unlike a cast it is defined for every value: it saturates, and NaN is 0.
inline int32_t TruncateToInt(double value) {
  using Limits = std::numeric_limits<int32_t>;
  if (std::isnan(value)) return 0;
  if (value >= Limits::max()) return Limits::max();
  if (value <= Limits::min()) return Limits::min();
  return static_cast<int32_t>(value);
}

// The power is taken in double and rounded once.
inline float PowerOfTen(double exponent) { return static_cast<float>(std::pow(10.0, exponent)); }

// Single precision throughout.
inline float DbToGain(float gainDb) { return std::pow(10.0f, gainDb / 20.0f); }

}  // namespace quorel
