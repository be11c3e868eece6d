// How fast each bin dies away, measured over the last 10, 20 and 40 frames.
#pragma once

#include "restoration/spectral_state.h"

namespace quorel {

// Updates `decayFactor` and `decayCurve` of one channel. Taking turns halves the cost.
void RestoraDecayTrack(RestoraSpectralState& state, const MagnitudeHistory& magnitudeHistory);

}  // namespace quorel
