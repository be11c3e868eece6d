// SIMD for recursive filters. Such a filter cannot take several samples at once, so the lanes hold
// independent filters instead: the two channels, or parallel paths.
//
// The types are the compiler's own vectors. Arithmetic, comparisons and `?:` work lane by lane and
// round exactly as they do on one value, so a formula is written once, as a template, and gives the
// same samples for `float` and for `Lanes`. The few operations that have no operator are here, each
// in both forms.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

namespace quorel {

using Lanes = float __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));  // Also the result of a comparison.
using WideLanes = double __attribute__((vector_size(16)));  // The first two lanes, in double.

inline float Abs(float x) { return std::fabs(x); }
inline Lanes Abs(Lanes x) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), x); }

inline double Widen(float x) { return x; }
inline WideLanes Widen(Lanes x) { return _mm_cvtps_pd(x); }

inline float Narrow(double x) { return static_cast<float>(x); }
inline Lanes Narrow(WideLanes x) { return _mm_cvtpd_ps(x); }

inline bool Any(bool condition) { return condition; }
inline bool Any(IntLanes condition) { return _mm_movemask_ps(Lanes(condition)) != 0; }

// Two values side by side. Lanes that are left over hold zero.
inline Lanes Pair(float first, float second) { return Lanes{first, second}; }
inline IntLanes Pair(int32_t first, int32_t second) { return IntLanes{first, second}; }
inline WideLanes Pair(double first, double second) { return WideLanes{first, second}; }

// {a[0], a[1], b[0], b[1]}
inline Lanes JoinPairs(Lanes a, Lanes b) { return _mm_movelh_ps(a, b); }

}  // namespace quorel
