#include "restoration/suppression.h"

#include <algorithm>

#include "restoration/vector_ops.h"

namespace quorel {
namespace {

constexpr int kTailAge = 3;
constexpr int kLowShapeBins = 6;  // These take `lowBinGain`, the others kShapeGain.
constexpr float kShapeGain = 6;
constexpr int kFastSmoothingBins = 64;
constexpr float kMinGain = 0.25f;

void AccumulateTail(RestoraSpectralState& state, int c, const BinArray& cleaned) {
  for (int k = 0; k < kBinCount; ++k) {
    const float a = state.decayFactor[c][k];
    float& accumulator = state.tailAccumulator[c][k];
    accumulator = (accumulator + a * a * a * cleaned[k]) * a;
  }
  VecMul(state.tailAccumulator[c], state.decayCurve[c], state.tailEstimate[c], kBinCount);
}

// A tail far louder than the bin itself shows that the decay trackers are too slow.
void CorrectOvershoot(RestoraSpectralState& state, int c) {
  for (int k = 0; k < kBinCount; ++k) {
    const float magnitude = state.magnitude[c][k];
    if (magnitude > 2 * state.noiseFloor[c][k] && state.tailEstimate[c][k] > 8 * magnitude) {
      state.decayCurve[c][k] *= 0.985f;
      state.decayFactor[c][k] *= 0.985f;
    }
  }
}

// The slower the decay, the more the accumulator piles up; this gain falls to make up for it.
void ShapeTail(RestoraSpectralState& state, int c) {
  BinArray gain;
  for (int k = 0; k < kBinCount; ++k) {
    const float a = state.decayFactor[c][k];
    const float polynomial = a * a * -0.6118f + -0.0125f * a + 0.7126f;
    gain[k] = polynomial * polynomial * a;
  }
  VecScaleInPlace(state.params.lowBinGain, gain, kLowShapeBins);
  VecScaleInPlace(kShapeGain, &gain[kLowShapeBins], kBinCount - kLowShapeBins);
  VecLinCombInPlace(0.95f, 0.05f, gain, state.tailShape[c], kBinCount);
  VecMulInPlace(state.tailShape[c], state.tailEstimate[c], kBinCount);
}

// The share of each bin that is left when its tail is taken away.
BinArray SubtractionGain(const RestoraSpectralState& state, int c) {
  BinArray gain;
  VecAddScalar(kTiny, state.magnitude[c], gain, kBinCount);
  VecReciprocalInPlace(gain, kBinCount);
  VecMulInPlace(state.tailEstimate[c], gain, kBinCount);
  VecRevSubScalarInPlace256(1, gain);
  VecClampUnitInPlace256(gain);
  return gain;
}

// Leans on the previous frame's gain, the more so the more of the bin is tail.
float NextWienerGain(float previous, float subtraction) {
  const float memory = std::max(1 - subtraction, 0.5f);
  const float smoothed = 0.67f * (subtraction * subtraction + memory * previous);
  return std::max(smoothed, kMinGain);
}

void SmoothTailFraction(RestoraSpectralState& state, int c, const BinArray& subtraction) {
  BinArray share;
  VecRevSubScalar256(1, subtraction, share);
  VecCrossfadeInPlace(state.bandSmoothing[0], share, state.tailFraction[c], kFastSmoothingBins);
  VecCrossfadeInPlace(state.bandSmoothing[1], &share[kFastSmoothingBins],
                      &state.tailFraction[c][kFastSmoothingBins], kBinCount - kFastSmoothingBins);
}

}  // namespace

void RestoraTailEstimate(RestoraSpectralState& state, const CleanRing& cleanRing) {
  for (int c = 0; c < 2; ++c) {
    AccumulateTail(state, c, cleanRing[c][state.recentSlot[kTailAge]]);
    CorrectOvershoot(state, c);
    ShapeTail(state, c);
  }
}

void RestoraWienerGain(RestoraSpectralState& state, CleanRing& cleanRing,
                       const MagnitudeHistory& magnitudeHistory) {
  for (int c = 0; c < 2; ++c) {
    const BinArray subtraction = SubtractionGain(state, c);
    BinArray& gain = state.wienerGain[c];
    for (int k = 0; k < kBinCount; ++k) gain[k] = NextWienerGain(gain[k], subtraction[k]);
    SmoothTailFraction(state, c, subtraction);

    BinArray& cleaned = cleanRing[c][state.recentSlot[0]];
    VecSub(magnitudeHistory[c][state.historySlot[0]], state.noiseFloor[c], cleaned, kBinCount);
    VecMulInPlace(gain, cleaned, kBinCount);
  }
}

}  // namespace quorel
