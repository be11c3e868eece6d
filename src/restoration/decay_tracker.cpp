#include "restoration/decay_tracker.h"

#include <algorithm>

#include "restoration/vector_ops.h"
#include "restoration/vector_roots.h"

namespace quorel {
namespace {

// One channel's magnitudes now, and 10, 20 and 40 frames ago.
struct Rows {
  const BinArray &now, &near, &mid, &far;
};

// A product with the reciprocal, which rounds differently from a quotient.
float Ratio(float numerator, float denominator) { return numerator * (1 / (denominator + kTiny)); }

// Only a bin well clear of its noise floor says anything about decay.
bool StandsOut(float magnitude, float noiseFloor) { return magnitude > 4 * noiseFloor; }

// High frequencies are not believed to ring as long as low ones.
float DecayLimit(int bin, float scale) {
  const float x = static_cast<float>(bin) * scale;
  return 248.32f * (1 / (256 + x * x));
}

// The faster of two decays over 20 frames, as a factor per frame.
BinArray MeasureDecay(const Rows& rows, float exponent) {
  BinArray decay;
  for (int k = 0; k < kBinCount; ++k) {
    const float overTen = Ratio(rows.near[k], rows.mid[k]);
    decay[k] = std::min(overTen * overTen, Ratio(rows.mid[k], rows.far[k]));
  }
  VecPowInPlace(exponent, decay, kBinCount);
  return decay;
}

// 1 for a steady exponential decay, less when the decay speeds up.
BinArray MeasureCurvature(const Rows& rows) {
  BinArray curvature;
  for (int k = 0; k < kBinCount; ++k) {
    curvature[k] = std::min(Ratio(rows.now[k] * rows.mid[k], rows.near[k] * rows.near[k]),
                            Ratio(rows.now[k] * rows.far[k], rows.mid[k] * rows.mid[k]));
  }
  return curvature;
}

void TrackFactor(RestoraSpectralState& state, int c, const Rows& rows) {
  const BinArray measured = MeasureDecay(rows, state.decayExponent);
  for (int k = 0; k < kBinCount; ++k) {
    const float limit = DecayLimit(k, state.params.decayLimitScale);
    float& factor = state.decayFactor[c][k];
    if (StandsOut(rows.now[k], state.noiseFloor[c][k]) && limit > measured[k]) {
      factor = Narrow(factor > measured[k] ? 0.999 * factor + 0.001 * measured[k] : 1.001 * factor);
    }
    factor = std::max(std::min(factor, limit), 0.5f);
  }
}

void TrackCurve(RestoraSpectralState& state, int c, const Rows& rows) {
  const BinArray measured = MeasureCurvature(rows);
  for (int k = 0; k < kBinCount; ++k) {
    float& curve = state.decayCurve[c][k];
    if (StandsOut(rows.now[k], state.noiseFloor[c][k]) && measured[k] < 0.98) {
      curve = Narrow(curve > measured[k] ? 0.99 * curve + 0.01 * measured[k] : 1.025 * curve);
    }
  }
  VecClampInPlace(0.98f, 0.001f, state.decayCurve[c], kBinCount);
}

}  // namespace

void RestoraDecayTrack(RestoraSpectralState& state, const MagnitudeHistory& magnitudeHistory) {
  const int c = state.decayChannel;
  state.decayChannel = 1 - c;

  const auto row = [&](int age) -> auto& { return magnitudeHistory[c][state.historySlot[age]]; };
  const Rows rows{row(0), row(state.decayAgeMid / 2), row(state.decayAgeMid),
                  row(state.decayAgeFar)};
  TrackFactor(state, c, rows);
  TrackCurve(state, c, rows);
}

}  // namespace quorel
