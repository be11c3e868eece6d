// Vector primitives: powers, magnitudes and roots, exact and approximate. The conventions are those
// of vector_ops.h. A spectrum is two arrays, `re` and `im`; an in-place form overwrites `im`.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "restoration/vector_map.h"

namespace quorel {

// ---- Exact ----

inline void VecPower(VecIn re, VecIn im, VecOut out, int n) {
  VecMap([](float x, float y) { return x * x + y * y; }, out, n, re, im);
}
inline void VecPowerInPlace(VecIn re, VecOut im, int n) { VecPower(re, im, im, n); }

inline void VecMagnitude(VecIn re, VecIn im, VecOut out, int n) {
  VecMap([](float x, float y) { return std::sqrt(x * x + y * y); }, out, n, re, im);
}
inline void VecMagnitudeInPlace(VecIn re, VecOut im, int n) { VecMagnitude(re, im, im, n); }

inline void VecSqrt(VecIn in, VecOut out, int n) {
  VecMap([](float x) { return std::sqrt(x); }, out, n, in);
}
inline void VecSqrt256(VecIn in, VecOut out) { VecSqrt(in, out, 256); }
inline void VecSqrtInPlace(VecOut x, int n) { VecSqrt(x, x, n); }

// ---- Approximate ----

// Alpha times the larger part plus beta times the smaller: within about 5 %.
inline float FastMagnitude(float re, float im) {
  constexpr float kAlpha = 0.94805944f;
  constexpr float kBeta = 0.3926991f;
  const float a = std::fabs(re);
  const float b = std::fabs(im);
  return a > b ? kAlpha * a + kBeta * b : kBeta * a + kAlpha * b;
}

inline void VecMagnitudeFast(VecIn re, VecIn im, VecOut out, int n) {
  VecMap([](float x, float y) { return FastMagnitude(x, y); }, out, n, re, im);
}
inline void VecMagnitudeFastInPlace(VecIn re, VecOut im, int n) { VecMagnitudeFast(re, im, im, n); }

// Of |x|, read off its bit pattern: exact at the powers of two and a straight line between them.
inline float FastLog2(float x) {
  const auto bits = std::bit_cast<int32_t>(x);
  const int32_t exponent = (bits >> 23 & 0xFF) - 127;
  const int32_t mantissa = bits & 0x7FFFFF;
  return static_cast<float>(exponent) + static_cast<float>(mantissa) * 0x1p-23f;
}

// The series up to the eighth power, without range reduction: good for |y| up to about 2.
inline float FastExp(float y) {
  float sum = y + 1;
  float power = y;
  for (const float coefficient :
       {0.5f, 0.16666667f, 0.04166667f, 0.00833333f, 0.00138889f, 0.00019841f, 2.48e-5f}) {
    power *= y;
    sum += coefficient * power;
  }
  return sum;
}

// |in| to the power p; 0 stays 0.
inline void VecPow(float p, VecIn in, VecOut out, int n) {
  VecMap([p](float x) { return x == 0 ? 0 : FastExp((FastLog2(x) * 0.6931472f) * p); }, out, n, in);
}
inline void VecPowInPlace(float p, VecOut x, int n) { VecPow(p, x, x, n); }

// x times its inverse root, which is guessed from the bit pattern and refined by two Newton steps.
inline float ScalarFastSqrt(const float* x) {
  const float half = *x * 0.5f;
  auto y = std::bit_cast<float>(0x5F3759DFu - (std::bit_cast<int32_t>(*x) >> 1));
  y *= 1.5f - (y * half) * y;
  y *= 1.5f - (y * half) * y;
  return y * *x;
}

inline void VecFastSqrt(VecIn in, VecOut out, int n) {
  VecMap([](float x) { return ScalarFastSqrt(&x); }, out, n, in);
}
inline void VecFastSqrtInPlace(VecOut x, int n) { VecFastSqrt(x, x, n); }

}  // namespace quorel
