// The transient path: sharpens attacks, which codecs smear, and adds a little of the lowest bins.
//
// A bin is marked when it stands far above its floor and its power has quadrupled in two frames. A
// frame in which enough bins are marked is a transient frame, and only then are they boosted.
#pragma once

#include "restoration/spectrum.h"

namespace quorel {

// One channel's operands. Only the bins of the longer arrays are used.
struct TransientOperands {
  const PositionArray &re, &im;
  PositionArray &outRe, &outIm;      // Added to.
  PositionArray &stageRe, &stageIm;  // Scratch.
  const PositionArray& power;
  const BinArray& pastMagnitude;  // Of two frames ago.
  const BinArray& floor;
  BinArray& flags;  // Receives 1 for a marked bin and for the bin above it, otherwise 0.
  float cutoffBin;  // Bins above it are not examined.
  float transientLevelPercent;
  float strength;      // 0 to 1.
  float& lowBinBoost;  // Set by a transient frame; dies away after it.
  float pathLevel;
  float transientBoost;
  float lowBinPass;
};

void RestoraTransientDetect(const TransientOperands& operands);

}  // namespace quorel
