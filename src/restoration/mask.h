// The last spectral stage of a frame. It rebuilds each channel's spectrum as the sum of six paths:
// harmonic, transient, direct, upper half, tail and spread. At a strength of 0, where it rests
// until a codec's cutoff has been detected, that sum is the input.
#pragma once

#include "restoration/spectral_state.h"

namespace quorel {

// Replaces `spectrumRe` and `spectrumIm`. Both staging arrays are used as scratch.
void RestoraMaskCompute(RestoraSpectralState& state, PositionArray& stagingIm,
                        const MagnitudeHistory& magnitudeHistory, int32_t sampleRate);

}  // namespace quorel
