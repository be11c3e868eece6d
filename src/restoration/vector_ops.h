// Vector primitives: exact arithmetic on arrays of floats. See vector_map.h for overlapping arrays
// and vector_roots.h for roots, powers and magnitudes.
//
// Operands come in one order: scalars, input arrays, the output or accumulator, the count. A count
// below 1 does nothing, and a name that ends in a number has that count built in. Every operation
// is single precision and is rounded by itself, in the order written.
#pragma once

#include <cmath>
#include <functional>

#include "restoration/vector_map.h"

namespace quorel {

// ---- Copies, fills and reductions ----

inline void VecCopy(VecIn src, VecOut dst, int n) { VecMap(std::identity(), dst, n, src); }

// Either zero is stored as +0.
inline void VecFill(float v, VecOut dst, int n) {
  VecMap([value = v == 0 ? 0 : v] { return value; }, dst, n);
}

inline float VecDot(VecIn a, VecIn b, int n) {
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += a.data[i] * b.data[i];
  return sum;
}

inline float VecSum(VecIn x, int n) {
  float sum = 0;
  for (int i = 0; i < n; ++i) sum += x.data[i];
  return sum;
}
inline float VecSum64(VecIn x) { return VecSum(x, 64); }

// ---- Sign and absolute value ----

inline float ScalarAbs(float x) { return std::fabs(x); }

inline void VecAbs(VecIn in, VecOut out, int n) {
  VecMap([](float x) { return x < 0 ? -x : x; }, out, n, in);
}
inline void VecAbsInPlace(VecOut x, int n) { VecAbs(x, x, n); }

inline void VecSign(VecIn in, VecOut out, int n) {
  VecMap([](float x) { return x > 0 ? 1.0f : x < 0 ? -1.0f : 0.0f; }, out, n, in);
}
inline void VecSignInPlace256(VecOut x) { VecSign(x, x, 256); }

// ---- Sums and differences ----

inline void VecAddScalar(float s, VecIn in, VecOut out, int n) {
  VecMap([s](float x) { return x + s; }, out, n, in);
}
inline void VecAddScalarInPlace(float s, VecOut x, int n) { VecAddScalar(s, x, x, n); }

inline void VecAdd256(VecIn a, VecIn b, VecOut out) { VecMap(std::plus(), out, 256, a, b); }
inline void VecAddInPlace(VecIn src, VecOut acc, int n) { VecMap(std::plus(), acc, n, acc, src); }

inline void VecAddScale(float s, VecIn a, VecIn b, VecOut out, int n) {
  VecMap([s](float x, float y) { return (x + y) * s; }, out, n, a, b);
}
inline void VecAddScaleInPlace(float s, VecIn a, VecOut acc, int n) {
  VecAddScale(s, a, acc, acc, n);
}

inline void VecSubScalar(float s, VecIn in, VecOut out, int n) {
  VecMap([s](float x) { return x - s; }, out, n, in);
}
inline void VecSubScalarInPlace(float s, VecOut x, int n) { VecSubScalar(s, x, x, n); }

inline void VecSub(VecIn a, VecIn b, VecOut out, int n) { VecMap(std::minus(), out, n, a, b); }
inline void VecSubInPlace(VecIn src, VecOut acc, int n) { VecSub(acc, src, acc, n); }
inline void VecRevSubInPlace(VecIn src, VecOut acc, int n) { VecSub(src, acc, acc, n); }

inline void VecRevSubScalar256(float s, VecIn in, VecOut out) {
  VecMap([s](float x) { return s - x; }, out, 256, in);
}
inline void VecRevSubScalarInPlace256(float s, VecOut x) { VecRevSubScalar256(s, x, x); }

// ---- Products, multiply-adds, squares and reciprocals ----

inline void VecScale(float s, VecIn in, VecOut out, int n) {
  VecMap([s](float x) { return s * x; }, out, n, in);
}
inline void VecScaleInPlace(float s, VecOut x, int n) { VecScale(s, x, x, n); }

inline void VecMul(VecIn a, VecIn b, VecOut out, int n) { VecMap(std::multiplies(), out, n, a, b); }
inline void VecMulInPlace(VecIn src, VecOut acc, int n) { VecMul(src, acc, acc, n); }

inline void VecMulScale(float s, VecIn a, VecIn b, VecOut out, int n) {
  VecMap([s](float x, float y) { return (x * y) * s; }, out, n, a, b);
}

inline void VecMulAdd(VecIn a, VecIn b, VecIn c, VecOut out, int n) {
  VecMap([](float x, float y, float z) { return x * y + z; }, out, n, a, b, c);
}
inline void VecMulAddInPlace(VecIn a, VecIn b, VecOut acc, int n) { VecMulAdd(a, b, acc, acc, n); }

inline void VecScaleAddInPlace(float s, VecIn a, VecOut acc, int n) {
  VecMap([s](float sum, float x) { return sum + s * x; }, acc, n, acc, a);
}

inline void VecMulSub(VecIn a, VecIn b, VecIn c, VecOut out, int n) {
  VecMap([](float x, float y, float z) { return x * y - z; }, out, n, a, b, c);
}
inline void VecMulSubInPlace(VecIn a, VecIn b, VecOut acc, int n) { VecMulSub(a, b, acc, acc, n); }

inline void VecNegMulAdd(VecIn a, VecIn b, VecIn c, VecOut out, int n) {
  VecMap([](float x, float y, float z) { return z - x * y; }, out, n, a, b, c);
}
inline void VecNegMulAddInPlace(VecIn a, VecIn b, VecOut acc, int n) {
  VecNegMulAdd(a, b, acc, acc, n);
}

inline void VecSquare(VecIn in, VecOut out, int n) { VecMul(in, in, out, n); }
inline void VecSquareInPlace(VecOut x, int n) { VecSquare(x, x, n); }

inline void VecReciprocal(VecIn in, VecOut out, int n) {
  VecMap([](float x) { return 1 / x; }, out, n, in);
}
inline void VecReciprocalInPlace(VecOut x, int n) { VecReciprocal(x, x, n); }

// ---- Weighted sums and smoothing ----

inline void VecLinComb(float s1, float s2, VecIn a, VecIn b, VecOut out, int n) {
  VecMap([s1, s2](float x, float y) { return s1 * x + s2 * y; }, out, n, a, b);
}

// A one-pole smoother: s1 weighs what the accumulator holds, s2 the new input.
inline void VecLinCombInPlace(float s1, float s2, VecIn a, VecOut acc, int n) {
  VecLinComb(s1, s2, acc, a, acc, n);
}

inline void VecCrossfade(float s, VecIn a, VecIn b, VecOut out, int n) {
  VecLinComb(s, 1 - s, a, b, out, n);
}
inline void VecCrossfadeInPlace(float s, VecIn a, VecOut acc, int n) {
  VecCrossfade(s, acc, a, acc, n);
}

// ---- Maxima, minima and clamping. In a tie the (first) array's element stays. ----

inline void VecMaxScalar(float s, VecIn in, VecOut out, int n) {
  VecMap([s](float x) { return s > x ? s : x; }, out, n, in);
}
inline void VecMaxScalarInPlace(float s, VecOut x, int n) { VecMaxScalar(s, x, x, n); }

inline void VecMax(VecIn a, VecIn b, VecOut out, int n) {
  VecMap([](float x, float y) { return y > x ? y : x; }, out, n, a, b);
}
inline void VecMaxInPlace256(VecIn src, VecOut acc) { VecMax(acc, src, acc, 256); }

inline void VecMinScalar(float s, VecIn in, VecOut out, int n) {
  VecMap([s](float x) { return x > s ? s : x; }, out, n, in);
}
inline void VecMinScalarInPlace(float s, VecOut x, int n) { VecMinScalar(s, x, x, n); }

inline void VecMin(VecIn a, VecIn b, VecOut out, int n) {
  VecMap([](float x, float y) { return x > y ? y : x; }, out, n, a, b);
}
inline void VecMinInPlace(VecIn src, VecOut acc, int n) { VecMin(acc, src, acc, n); }

inline void VecClamp(float hi, float lo, VecIn in, VecOut out, int n) {
  VecMap([hi, lo](float x) { return x > hi ? hi : x < lo ? lo : x; }, out, n, in);
}
inline void VecClampInPlace(float hi, float lo, VecOut x, int n) { VecClamp(hi, lo, x, x, n); }
inline void VecClampUnitInPlace256(VecOut x) { VecClampInPlace(1, 0, x, 256); }

// To -s ... s. The two forms differ only for a negative s.
inline void VecClip(float s, VecIn in, VecOut out, int n) {
  VecMap([s](float x) { return x < -s ? -s : x > s ? s : x; }, out, n, in);
}
inline void VecClipInPlace(float s, VecOut x, int n) {
  VecMaxScalarInPlace(-s, x, n);
  VecMinScalarInPlace(s, x, n);
}

}  // namespace quorel
