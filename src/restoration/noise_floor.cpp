#include "restoration/noise_floor.h"

#include <algorithm>

#include "restoration/vector_ops.h"

namespace quorel {
namespace {

constexpr int kLowerPartBins = 32;  // Of the low band. It is slower to count as active.

// Falls halfway to a lower magnitude at once, and creeps up by 0.5 % a frame.
float NextNoiseFloor(float floor, float magnitude) {
  if (floor > magnitude) floor = Narrow(0.5 * floor + 0.5 * magnitude + 1e-6);
  return std::max(floor, kTiny * magnitude) * 1.005f;
}

// The longer a bin has stood out, the faster its score grows.
double RiseStep(double score, bool lowerPart) {
  if (score > (lowerPart ? 20 : 5)) return 1;
  if (score > 0.6) return 0.2;
  if (!lowerPart) return 0.07;
  return score > 0.4 ? 0.05 : 0.02;
}

void TrackLowBand(RestoraSpectralState& state, int c) {
  for (int i = 0; i < kLowBandBins; ++i) {
    const bool lowerPart = i < kLowerPartBins;
    const float power = state.power[c][kLowBandFirstBin + i];
    float& floor = state.lowBandFloor[c][i];
    float& score = state.riseScore[c][i];

    if (2 * floor > power) {
      floor = Narrow(0.985 * floor + 0.015 * power + kTinyWide);
      score *= 0.1f;
    } else {
      floor = Narrow(1.0001 * floor + kTinyWide);
      score = Narrow(score + RiseStep(score, lowerPart));
    }

    const float share = state.riseLevel[c] * (lowerPart ? 0.001f : 0.0005f);
    floor = std::max(floor, Narrow((share + kTinyWide) * power));
  }
}

// The mean score of the low band, smoothed so that it falls three times as fast as it rises.
float NextActivity(float average, VecIn scores) {
  const float activity = std::min(2.5f, VecSum64(scores) / kLowBandBins);
  return Narrow(average > activity ? 0.015 * activity + 0.985 * average
                                   : 0.995 * average + 0.005 * activity);
}

// 0 to 1: how steadily the low band decays.
float Steadiness(const BinArray& decayCurve) {
  const float sum = std::clamp(VecSum64(&decayCurve[kLowBandFirstBin]), 25.0f, 30.0f);
  return Narrow((sum - 25.0) * 0.2);
}

}  // namespace

void RestoraNoiseFloorTrack(RestoraSpectralState& state) {
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < kBinCount; ++k) {
      state.noiseFloor[c][k] = NextNoiseFloor(state.noiseFloor[c][k], state.magnitude[c][k]);
    }
    TrackLowBand(state, c);

    const float activity = NextActivity(state.riseAverage[c], state.riseScore[c]);
    state.riseAverage[c] = state.riseLevel[c] = activity;
    state.levelFactor[c] = std::clamp(activity + Steadiness(state.decayCurve[c]), 0.316f, 1.0f);
  }
}

}  // namespace quorel
