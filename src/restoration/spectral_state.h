// Everything that Restora's spectral stages remember from frame to frame, and what they hand to one
// another within a frame. RestoraSpectralInit gives the initial values.
#pragma once

#include "restoration/harmonic_extension.h"
#include "restoration/restora_params.h"
#include "restoration/spectrum.h"

namespace quorel {

inline constexpr int kHistoryLength = 42;
inline constexpr int kRecentLength = 4;
inline constexpr int kLowBandFirstBin = 3;
inline constexpr int kLowBandBins = 64;

// Rings of past frames. `historySlot[age]` and `recentSlot[age]` name their rows.
using MagnitudeHistory = Stereo<std::array<BinArray, kHistoryLength>>;
using CleanRing = Stereo<std::array<BinArray, kRecentLength>>;

struct RestoraSpectralState {
  RestoraParams params;  // The values in effect. Only `strengthPercent` ever changes.

  // The frame: analysed into these, processed in place, and synthesised from the staging arrays.
  int firstChannel = 0;
  int channelEnd = 2;
  Stereo<PositionArray> spectrumRe{};
  Stereo<PositionArray> spectrumIm{};
  PositionArray stagingRe{};  // Until then, scratch for the harmonic and transient paths.

  // The rings.
  std::array<int, kHistoryLength> historySlot{};
  std::array<int, kRecentLength> recentSlot{};
  int historyCounter = 0;
  int recentCounter = 0;

  // Magnitudes.
  Stereo<BinArray> power{};
  Stereo<BinArray> magnitude{};

  // Noise floor and activity.
  Stereo<BinArray> noiseFloor{};
  Stereo<std::array<float, kLowBandBins>> lowBandFloor{};  // Of the power.
  Stereo<std::array<float, kLowBandBins>> riseScore{};     // Grows while a bin stands out.
  Stereo<float> riseAverage{};
  Stereo<float> riseLevel{};
  Stereo<float> levelFactor{};  // 0.316 to 1; scales the tail path.

  // Decay.
  Stereo<BinArray> decayFactor{};  // Per frame.
  Stereo<BinArray> decayCurve{};   // Near 1 for a steady decay, less when it speeds up.
  int decayAgeMid = 0;
  int decayAgeFar = 0;
  float decayExponent = 0;
  int decayChannel = 0;  // The channels take turns.

  // The tail: what is left in a bin from earlier frames.
  Stereo<BinArray> tailAccumulator{};
  Stereo<BinArray> tailShape{};
  Stereo<BinArray> tailEstimate{};
  Stereo<BinArray> tailFraction{};
  Stereo<BinArray> wienerGain{};
  std::array<float, 2> bandSmoothing{};  // Of `tailFraction`, in the low and the high bins.

  // Envelopes.
  Stereo<PositionArray> fullPower{};
  Stereo<PositionArray> powerEnvelope{};    // Rises fast, falls slowly.
  Stereo<PositionArray> envelopeAverage{};  // Over ten positions, ending at each.
  Stereo<BinArray> powerFloor{};            // Falls fast, rises very slowly.

  // The paths, and their sum.
  RestoraHarmonicState harmonic;
  Stereo<float> prevCutoffBin{};
  Stereo<float> cutoffLevelDiff{};
  Stereo<BinArray> transientFlags{};
  Stereo<float> lowBinBoost{};
  BinArray coherenceMask{};
  Stereo<BinArray> dominanceMask{};
  BinArray differenceMask{};
  BinArray binWeight{};
  Stereo<BinArray> spreadRatio{};
  Stereo<BinArray> spreadSmoothed{};
  Stereo<PositionArray> maskedRe{};
  Stereo<PositionArray> maskedIm{};
  float wetGain = 0;
};

// Restarts every tracker, and the parameters from `strengthPercent` to `lowBinPass`. What the
// harmonic extension has learnt is kept.
void RestoraSpectralInit(RestoraSpectralState& state, CleanRing& cleanRing,
                         MagnitudeHistory& magnitudeHistory);

// Makes every row one frame older; the oldest becomes that of the new frame.
void RestoraAdvanceRings(RestoraSpectralState& state);

// Turns `power` into `magnitude`, which is never 0, and enters that in the history.
void RestoraMagnitudes(RestoraSpectralState& state, MagnitudeHistory& magnitudeHistory);

}  // namespace quorel
