// The direct path carries the signal itself and sharpens its stereo image. Bins in which the
// channels agree are lifted. So are those in which one channel dominates, and some of that channel
// is cancelled from the other.
#pragma once

#include "restoration/path_common.h"
#include "restoration/spectral_state.h"

namespace quorel {

// Updates the coherence and dominance masks, and adds to the bins of `maskedRe` and `maskedIm`.
// It needs this frame's `transientFlags`.
void AddDirectPath(RestoraSpectralState& state, const PathFactors& factors);

}  // namespace quorel
