/*
 * Rebuilds both spectra by letting each path read the input spectrum and add its share to
 * `maskedRe` and `maskedIm`. The envelopes come first, because the harmonic path searches them for
 * a cutoff. That path must run before the transient path, which takes the cutoffs, and the
 * transient path before the direct one, which needs this frame's flags. A wet and dry mix closes
 * the frame.
 */
#include "restoration/mask.h"

#include "restoration/direct_path.h"
#include "restoration/spectral_smooth.h"
#include "restoration/spread.h"
#include "restoration/tail_path.h"
#include "restoration/transient.h"
#include "restoration/vector_ops.h"
#include "restoration/vector_roots.h"

namespace quorel {
namespace {

constexpr int kFirstAveragedPosition = 100;
constexpr int kAveragedPositions = 10;
constexpr int kTransientAge = 2;

using Cutoffs = Stereo<int32_t>;

bool IsOn(float parameter) { return parameter > 0.5f; }

// Calls step(input, accumulator) for the real and the imaginary array of each channel.
template <class Step>
void ForEachArray(RestoraSpectralState& state, Step step) {
  for (int c = 0; c < 2; ++c) {
    step(state.spectrumRe[c], state.maskedRe[c]);
    step(state.spectrumIm[c], state.maskedIm[c]);
  }
}

// A trailing mean of ten positions: average[100] covers envelope[91] to envelope[100]. Entries
// below 100 are not written here.
void AverageEnvelope(const PositionArray& envelope, PositionArray& average) {
  for (int k = kFirstAveragedPosition; k < kPositionCount; ++k) {
    float sum = 0;
    for (int back = 0; back < kAveragedPositions; ++back) sum += envelope[k - back];
    average[k] = 0.1f * sum;
  }
}

void TrackEnvelopes(RestoraSpectralState& state) {
  for (int c = 0; c < 2; ++c) {
    PositionArray& power = state.fullPower[c];
    VecPower(state.spectrumRe[c], state.spectrumIm[c], power, kPositionCount);
    VecAddScalarInPlace(kTiny, power, kPositionCount);
    // Covers all positions, since the cutoff search starts at 472 and reads up to 30 positions
    // higher. The floor below stops at the bins.
    RestoraSpectralSmooth(power, state.powerEnvelope[c], 0.95f, 1.5f, kPositionCount);
    AverageEnvelope(state.powerEnvelope[c], state.envelopeAverage[c]);
    RestoraSpectralSmooth(power, state.powerFloor[c], 0.5f, 1.005f, kBinCount);
  }
}

// Strength and shape both lower `dominanceLimit`: with both at 0 it is 201 * 0.05 = 10.05, and
// with a strength of 100 and a `shapeAmount` of 55 it is 46 * 0.05 = 2.3. That `shapeAmount` makes
// `shape` 1, which doubles the harmonic gain.
PathFactors FactorsOf(const RestoraParams& p) {
  const float strength = Percent(p.strengthPercent);
  const float shape = p.shapeAmount / 55;
  const float harmonicLevel = Percent(p.harmonicLevelPercent, strength);
  return {.strength = strength,
          .shape = shape,
          .harmonicGain = harmonicLevel + shape * harmonicLevel,
          .pathLevel = Percent(p.pathLevelPercent),
          .dominanceLimit = Narrow((201.0 - p.strengthPercent - p.shapeAmount) * Widen(0.05f))};
}

// The paths add level, so the wet gain comes down as the strength goes up.
void AdoptStrength(RestoraSpectralState& state, float strengthPercent) {
  RestoraParams& p = state.params;
  if (IsOn(p.autoStrength)) {
    p.strengthPercent = strengthPercent;
    // With a `wetLevelPercent` of 60, a strength of 50 gives 100 - 40 * 0.5 = 80. A strength of 0
    // gives 100 whatever the wet level.
    state.wetGain = 100 - (100 - p.wetLevelPercent) * (strengthPercent / 100);
  } else {
    state.wetGain = p.wetLevelPercent;
  }
}

Cutoffs AddHarmonicPath(RestoraSpectralState& state, PositionArray& stagingIm,
                        const PathFactors& factors, int32_t sampleRate) {
  Cutoffs cutoffs;
  // A local copy that both channels update in turn, the right one starting from the left one's
  // result. When `autoStrength` is 0 the extension zeroes it, and AdoptStrength then leaves the
  // stored parameter alone.
  float strengthPercent = state.params.strengthPercent;
  for (int c = 0; c < 2; ++c) {
    const HarmonicOperands operands{.re = state.spectrumRe[c],
                                    .im = state.spectrumIm[c],
                                    .envelopeAverage = state.envelopeAverage[c],
                                    .powerEnvelope = state.powerEnvelope[c],
                                    .fullPower = state.fullPower[c],
                                    .autoStrength = state.params.autoStrength,
                                    .shapeAmount = state.params.shapeAmount,
                                    .stageRe = state.stagingRe,
                                    .stageIm = stagingIm,
                                    .prevCutoffBin = state.prevCutoffBin[c],
                                    .levelDiff = state.cutoffLevelDiff[c],
                                    .strength = strengthPercent,
                                    .sampleRate = sampleRate};
    // Clears the staging arrays before it writes to them, so without harmonics the additions below
    // change nothing. They must be done before the next channel reuses the arrays.
    cutoffs[c] = RestoraHarmonicExtension(state.harmonic, operands);
    VecScaleAddInPlace(factors.harmonicGain, state.stagingRe, state.maskedRe[c], kPositionCount);
    VecScaleAddInPlace(factors.harmonicGain, stagingIm, state.maskedIm[c], kPositionCount);
  }
  AdoptStrength(state, strengthPercent);
  return cutoffs;
}

void AddTransientPath(RestoraSpectralState& state, PositionArray& stagingIm,
                      const MagnitudeHistory& magnitudeHistory, const PathFactors& factors,
                      const Cutoffs& cutoffs) {
  for (int c = 0; c < 2; ++c) {
    RestoraTransientDetect({.re = state.spectrumRe[c],
                            .im = state.spectrumIm[c],
                            .outRe = state.maskedRe[c],
                            .outIm = state.maskedIm[c],
                            .stageRe = state.stagingRe,
                            .stageIm = stagingIm,
                            .power = state.fullPower[c],
                            .pastMagnitude = magnitudeHistory[c][state.historySlot[kTransientAge]],
                            .floor = state.powerFloor[c],
                            .flags = state.transientFlags[c],
                            .cutoffBin = static_cast<float>(cutoffs[c]),
                            .transientLevelPercent = state.params.transientLevelPercent,
                            .strength = factors.strength,
                            .lowBinBoost = state.lowBinBoost[c],
                            .pathLevel = factors.pathLevel,
                            .transientBoost = state.params.transientBoost,
                            .lowBinPass = state.params.lowBinPass});
  }
}

// The positions above the bins take one gain.
void AddUpperHalf(RestoraSpectralState& state, const PathFactors& factors) {
  // Without harmonic gain this is just `pathLevel`. A `shape` of 0.5, a harmonic gain of 0.4 and a
  // path level of 1 give (1 * 0.4 + 1) * 1 = 1.4.
  const float gain = Narrow(((1.5 - factors.shape) * factors.harmonicGain + 1) * factors.pathLevel);
  ForEachArray(state, [gain](const PositionArray& in, PositionArray& sum) {
    VecScaleAddInPlace(gain, &in[kBinCount], &sum[kBinCount], kPositionCount - kBinCount);
  });
}

void AddSpreadPath(RestoraSpectralState& state, const PathFactors& factors) {
  for (int c = 0; c < 2; ++c) {
    RestoraMagnitudePost({.re = state.spectrumRe[c],
                          .im = state.spectrumIm[c],
                          .outRe = state.maskedRe[c],
                          .outIm = state.maskedIm[c],
                          .power = state.fullPower[c],
                          .ratio = state.spreadRatio[c],
                          .smoothed = state.spreadSmoothed[c],
                          .binWeight = state.binWeight,
                          .spreadPercent = state.params.spreadPercent,
                          .strength = factors.strength});
  }
}

void MixWetAndDry(RestoraSpectralState& state) {
  const float mixPercent = state.params.mixPercent;
  const float dry = Narrow((100.0 - mixPercent) * 0.01);
  // Both operands are percentages, hence 0.0001: a mix of 50 and a wet gain of 80 give 0.4, beside
  // a dry factor of 0.5. Overwriting `wetGain` does not compound over frames, because
  // AdoptStrength sets it anew before each mix.
  state.wetGain = Narrow(mixPercent * 0.0001 * state.wetGain);
  ForEachArray(state, [dry, wet = state.wetGain](const PositionArray& in, PositionArray& sum) {
    VecLinCombInPlace(wet, dry, in, sum, kPositionCount);
  });
}

}  // namespace

void RestoraMaskCompute(RestoraSpectralState& state, PositionArray& stagingIm,
                        const MagnitudeHistory& magnitudeHistory, int32_t sampleRate) {
  TrackEnvelopes(state);
  // Fixed before the harmonic path can store a new strength, so that all paths of a frame work
  // with the same one.
  const PathFactors factors = FactorsOf(state.params);

  // The paths add to these sums, so anything left from the previous frame would leak into this
  // one.
  state.maskedRe = {};
  state.maskedIm = {};
  const Cutoffs cutoffs = AddHarmonicPath(state, stagingIm, factors, sampleRate);
  AddTransientPath(state, stagingIm, magnitudeHistory, factors, cutoffs);
  AddDirectPath(state, factors);
  AddUpperHalf(state, factors);
  AddTailPath(state, factors);
  AddSpreadPath(state, factors);
  MixWetAndDry(state);

  // Tested last, so that the envelopes, cutoffs and strength stay current while the spectra pass
  // through unchanged.
  if (IsOn(state.params.maskBypass)) return;
  state.spectrumRe = state.maskedRe;
  state.spectrumIm = state.maskedIm;
}

}  // namespace quorel
