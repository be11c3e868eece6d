// Restores the top of audio that a lossy codec has cut off.
//
// It looks for a cliff in the power envelope with near silence above it. Once it has seen one often
// enough, it echoes each spectral peak below the cliff an octave higher, and raises the strength of
// the whole effect: the lower the cutoff, the more. Near silence makes it forget.
#pragma once

#include <cstdint>

#include "restoration/spectrum.h"

namespace quorel {

// Shared by the two channels: in each frame the right one goes on from where the left one stopped.
struct RestoraHarmonicState {
  int32_t extFrameCount = 0;  // Calls since the last silence.
  int32_t extDetectHold = 0;  // Clear detections, less misses.
  float extLowLevel = 0;
  float extAdaptStrength = 0;  // Percent.
  int32_t extMatchHold = 0;    // Calls with a large step at an unchanged cutoff, less others.
  float extBestLevelDiff = 0;  // The step in dB that came with the held cutoff.
  int32_t extHeldCutoffBin = 470;
  float extSmoothedCutoff = 4000;  // Far above the spectrum until a cliff is found.
};

// One channel's operands.
struct HarmonicOperands {
  const PositionArray &re, &im, &envelopeAverage, &powerEnvelope, &fullPower;
  float autoStrength;
  float shapeAmount;
  PositionArray &stageRe, &stageIm;  // Receive the harmonics, and 0 elsewhere.
  float& prevCutoffBin;
  float& levelDiff;  // The smoothed step across the cutoff, in dB.
  float& strength;   // Percent.
  int32_t sampleRate;
};

// Returns the cutoff position, which is at least 300 when harmonics were made.
int32_t RestoraHarmonicExtension(RestoraHarmonicState& state, const HarmonicOperands& operands);

}  // namespace quorel
