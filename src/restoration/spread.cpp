/*
 * Compares the power that leaks up from lower bins with each bin's own, smooths the result over
 * frames, and adds the spectrum scaled by its square root and the strength.
 */
#include "restoration/spread.h"

#include <algorithm>

#include "restoration/vector_ops.h"
#include "restoration/vector_roots.h"

namespace quorel {
namespace {

constexpr double kMinRatio = 1.414;
constexpr float kMaxRatio = 8;

// The power that leaks up into each bin from below, with its own, over its own.
void MeasureRatio(const SpreadOperands& o) {
  const float leak = Percent(o.spreadPercent);
  float accumulated = 0;
  o.ratio[0] = 0;
  for (int k = 1; k < kBinCount; ++k) {
    accumulated = accumulated * (leak * o.binWeight[k]) + o.power[k];
    o.ratio[k] = accumulated;
  }
  for (int k = 0; k < kBinCount; ++k) {
    const float ratio = o.ratio[k] * (1 / (o.power[k] + kTiny));
    // A bin without leakage has a ratio of about 1 and gets 0. At 3.9 percent and a weight of
    // 0.725, an accumulated 100 below a power of 1 gives about 3.8.
    o.ratio[k] = ratio < kMinRatio ? 0 : std::min(ratio, kMaxRatio);
  }
}

}  // namespace

void RestoraMagnitudePost(const SpreadOperands& operands) {
  const SpreadOperands& o = operands;
  MeasureRatio(o);
  VecLinCombInPlace(0.8f, 0.2f, o.ratio, o.smoothed, kBinCount);
  VecSqrt256(o.smoothed, o.ratio);
  VecScaleInPlace(o.strength, o.ratio, kBinCount);
  VecMulAddInPlace(o.re, o.ratio, o.outRe, kBinCount);
  VecMulAddInPlace(o.im, o.ratio, o.outIm, kBinCount);
}

}  // namespace quorel
