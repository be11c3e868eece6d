// How much of each bin is the decaying tail of earlier frames. The two stages form a loop: the tail
// is estimated from cleaned magnitudes, and the magnitudes are cleaned of the estimated tail.
#pragma once

#include "restoration/spectral_state.h"

namespace quorel {

// Writes `tailEstimate` from the cleaned magnitudes of three frames ago.
void RestoraTailEstimate(RestoraSpectralState& state, const CleanRing& cleanRing);

// Updates `wienerGain` and `tailFraction`, and enters this frame's cleaned magnitudes in the ring.
// They are negative where a bin is below its noise floor.
void RestoraWienerGain(RestoraSpectralState& state, CleanRing& cleanRing,
                       const MagnitudeHistory& magnitudeHistory);

}  // namespace quorel
