#include "restoration/direct_path.h"

#include <algorithm>

#include "restoration/vector_ops.h"

namespace quorel {
namespace {

constexpr int kFirstCoherenceBin = 96;
constexpr int kFirstDominanceBin = 8;
constexpr int kFirstTrebleBin = 150;

// Positive where the left channel is the louder, negative where the right one is.
BinArray SignedDifference(const RestoraSpectralState& state) {
  BinArray difference;
  VecSub(state.fullPower[0], state.fullPower[1], difference, kBinCount);
  VecSignInPlace256(difference);
  VecMulInPlace(ChannelDifference(state.spectrumRe, state.spectrumIm), difference, kBinCount);
  return difference;
}

void TrackCoherence(BinArray& mask, const BinArray& difference) {
  for (int k = 0; k < kBinCount; ++k) {
    mask[k] = 0.85f * mask[k] + 0.15f * Clamp01(-30 * difference[k] * difference[k] + 1);
  }
}

// Peaks where the signed difference is near `target`. It rises at once and falls slowly.
void TrackDominance(BinArray& mask, const BinArray& difference, float target) {
  for (int k = 0; k < kBinCount; ++k) {
    const float distance = target - difference[k];
    const float dominance = Clamp01(distance * distance * -10 + 1);
    const float smoothed = 0.9f * mask[k] + 0.1f * dominance;
    mask[k] = dominance > smoothed ? (smoothed + dominance) * 0.5f : smoothed;
  }
}

// For both channels. A bin that is already boosted as a transient gets no more for its coherence.
BinArray CoherenceGain(const RestoraSpectralState& state, const PathFactors& factors) {
  const float boost = Percent(state.params.coherenceBoostPercent, factors.strength);
  BinArray gain;
  gain.fill(1);
  for (int k = kFirstCoherenceBin; k < kBinCount; ++k) {
    const float steady = 1 - Clamp01(state.transientFlags[0][k] + state.transientFlags[1][k]);
    gain[k] = boost * state.coherenceMask[k] * steady + 1;
  }
  VecScaleInPlace(factors.pathLevel, gain, kBinCount);
  return gain;
}

BinArray OwnGain(const RestoraSpectralState& state, int c, const PathFactors& factors) {
  const float boost =
      Percent(state.params.dominanceBoostPercent, factors.strength) * factors.strength;
  const double trebleLift = 0.5 * factors.shape * factors.strength;
  BinArray gain;
  gain.fill(1);
  for (int k = kFirstDominanceBin; k < kBinCount; ++k) {
    gain[k] = boost * state.dominanceMask[c][k] + 1;
  }
  for (int k = kFirstTrebleBin; k < kBinCount; ++k) {
    gain[k] = std::min(Narrow(gain[k] + trebleLift), factors.dominanceLimit);
  }
  return gain;
}

}  // namespace

void AddDirectPath(RestoraSpectralState& state, const PathFactors& factors) {
  const BinArray difference = SignedDifference(state);
  TrackCoherence(state.coherenceMask, difference);
  TrackDominance(state.dominanceMask[0], difference, +1.1f);
  TrackDominance(state.dominanceMask[1], difference, -1.1f);

  const BinArray coherenceGain = CoherenceGain(state, factors);
  const float cancel = -Percent(state.params.crossCancelPercent, factors.strength);
  for (int c = 0; c < 2; ++c) {
    const int other = 1 - c;
    const BinArray ownGain = OwnGain(state, c, factors);
    const auto addPath = [&](const Stereo<PositionArray>& in, PositionArray& out) {
      BinArray path;
      VecMulScale(cancel, in[other], state.dominanceMask[other], path, kBinCount);
      VecMulAddInPlace(in[c], ownGain, path, kBinCount);
      VecMulAddInPlace(coherenceGain, path, out, kBinCount);
    };
    addPath(state.spectrumRe, state.maskedRe[c]);
    addPath(state.spectrumIm, state.maskedIm[c]);
  }
}

}  // namespace quorel
