// The noise floor of every bin, and how busy the low band is.
#pragma once

#include "restoration/spectral_state.h"

namespace quorel {

// Updates `noiseFloor`, the low-band trackers and `levelFactor` of both channels.
void RestoraNoiseFloorTrack(RestoraSpectralState& state);

}  // namespace quorel
