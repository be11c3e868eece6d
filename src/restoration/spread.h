// The spread path: lifts the weak bins just above strong ones, which a codec starves of bits.
#pragma once

#include "restoration/spectrum.h"

namespace quorel {

// One channel's operands. Only the bins of the longer arrays are used.
struct SpreadOperands {
  const PositionArray &re, &im;
  PositionArray &outRe, &outIm;  // Added to.
  const PositionArray& power;
  BinArray& ratio;     // Scratch.
  BinArray& smoothed;  // Carried from frame to frame.
  const BinArray& binWeight;
  float spreadPercent;
  float strength;  // 0 to 1.
};

void RestoraMagnitudePost(const SpreadOperands& operands);

}  // namespace quorel
