/*
 * Sets the starting values of the spectral stages, and keeps the rings and magnitudes up to date.
 * In each frame the rings must advance before the magnitudes are entered, because these go into
 * the row of age 0 and would otherwise overwrite the previous frame's.
 */
#include "restoration/spectral_state.h"

#include <algorithm>

#include "restoration/vector_ops.h"
#include "restoration/vector_roots.h"

namespace quorel {
namespace {

void Fill(float& element, float value) { element = value; }

// Recurses through nested arrays down to the floats, whose overload must be declared first.
template <class Element, size_t N>
void Fill(std::array<Element, N>& array, float value) {
  for (Element& element : array) Fill(element, value);
}

// A logistic step from 0.25 up to 0.725, centred on 450 Hz at a rate of 48000.
float BinWeight(int bin) {
  // Bin 8, at 375 Hz, gives 0.239 and is raised to 0.25; bin 9 gives 0.314.
  constexpr double kBinHz = 46.875;
  const float x = Narrow((kBinHz * bin - 450) * -0.0095);
  return std::max(Narrow(0.725 / (std::pow(2.7182817f, x) + 1)), 0.25f);
}

void InitParams(RestoraParams& params) {
  // The right side is built before it is assigned, so the members copied from `params` survive.
  // Those not named return to their defaults.
  params = {.mode = params.mode,
            .lowBinGain = params.lowBinGain,
            .decayLimitScale = params.decayLimitScale,
            .harmonicLevelPercent = 60,
            .spreadPercent = 3.9f,
            .param19 = params.param19};
}

void InitTrackers(RestoraSpectralState& state) {
  Fill(state.noiseFloor, 0);
  Fill(state.lowBandFloor, 0);
  Fill(state.riseScore, 0);
  Fill(state.riseAverage, 0);
  Fill(state.riseLevel, 0);
  Fill(state.levelFactor, 1);

  Fill(state.decayFactor, 0.98f);
  Fill(state.decayCurve, 0.98f);
  state.decayAgeMid = 20;
  state.decayAgeFar = 40;
  state.decayExponent = 0.05f;
  state.decayChannel = 0;

  Fill(state.tailAccumulator, 0);
  Fill(state.tailShape, 0.4f);
  Fill(state.tailFraction, 0);
  Fill(state.wienerGain, 1);
  state.bandSmoothing = {0.7193f, 0.8612f};
}

void InitPaths(RestoraSpectralState& state) {
  Fill(state.fullPower, kTiny);
  Fill(state.powerEnvelope, 1);
  Fill(state.envelopeAverage, kTiny);
  Fill(state.powerFloor, kTiny);

  Fill(state.prevCutoffBin, 128);
  Fill(state.cutoffLevelDiff, 0.25f);
  Fill(state.lowBinBoost, 1);
  Fill(state.coherenceMask, kTiny);
  Fill(state.dominanceMask, kTiny);
  Fill(state.differenceMask, kTiny);
  Fill(state.spreadSmoothed, kTiny);
  for (int bin = 0; bin < kBinCount; ++bin) state.binWeight[bin] = BinWeight(bin);
  state.wetGain = state.params.wetLevelPercent;
}

template <size_t N>
void AdvanceRing(std::array<int, N>& slots, int& counter) {
  constexpr int kLength = N;
  // With four slots and a counter of 0 the rows are 0, 1, 2, 3; the next call gives 3, 0, 1, 2, so
  // row 0 now has age 1. Adding kLength keeps the remainder from going negative.
  for (int age = 0; age < kLength; ++age) slots[age] = (age - counter + kLength) % kLength;
  counter = (counter + 1) % kLength;
}

}  // namespace

void RestoraSpectralInit(RestoraSpectralState& state, CleanRing& cleanRing,
                         MagnitudeHistory& magnitudeHistory) {
  Fill(cleanRing, 0);
  Fill(magnitudeHistory, 0);
  state.historyCounter = 0;
  state.recentCounter = 0;
  // Must precede InitPaths, which takes `wetGain` from the parameters.
  InitParams(state.params);
  InitTrackers(state);
  InitPaths(state);
}

void RestoraAdvanceRings(RestoraSpectralState& state) {
  AdvanceRing(state.historySlot, state.historyCounter);
  AdvanceRing(state.recentSlot, state.recentCounter);
}

void RestoraMagnitudes(RestoraSpectralState& state, MagnitudeHistory& magnitudeHistory) {
  for (int c = 0; c < 2; ++c) {
    VecSqrt256(state.power[c], state.magnitude[c]);
    VecMaxScalarInPlace(kTiny, state.magnitude[c], kBinCount);
    magnitudeHistory[c][state.historySlot[0]] = state.magnitude[c];
  }
}

}  // namespace quorel
