// The work that Restora does once for every hop of 512 samples.
#pragma once

#include "restoration/restora_core.h"

namespace quorel {

// Analyses both channels, then runs RestoraFrame.
void RestoraFrameSequence(RestoraCore& core);

// Takes the analysed spectra through the trackers and the masks, and synthesises both outputs.
void RestoraFrame(RestoraCore& core);

// Only the trackers and gains, on the `power` and the ring rows of the latest RestoraFrame.
void RestoraFrameLegacy(RestoraSpectralState& state, CleanRing& cleanRing,
                        MagnitudeHistory& magnitudeHistory);

}  // namespace quorel
