// The tail path brings up the decaying part of each bin, the ambience, and widens it where the two
// channels' tails already differ.
#pragma once

#include "restoration/path_common.h"
#include "restoration/spectral_state.h"

namespace quorel {

// Updates `differenceMask`, and adds to the bins of `maskedRe` and `maskedIm`.
void AddTailPath(RestoraSpectralState& state, const PathFactors& factors);

}  // namespace quorel
