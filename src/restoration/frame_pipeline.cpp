/*
 * Carries one hop from input to output: both channels are analysed, their spectra pass through the
 * trackers and the mask stage, and each result is synthesised by way of one pair of staging
 * arrays.
 */
#include "restoration/frame_pipeline.h"

#include "restoration/decay_tracker.h"
#include "restoration/mask.h"
#include "restoration/noise_floor.h"
#include "restoration/suppression.h"
#include "restoration/vector_roots.h"

namespace quorel {

void RestoraFrameSequence(RestoraCore& core) {
  const RestoraSpectralState& state = core.spectral;
  for (int lane = state.firstChannel; lane < state.channelEnd; ++lane) RestoraAnalyze(lane, core);
  RestoraFrame(core);
}

void RestoraFrame(RestoraCore& core) {
  RestoraSpectralState& state = core.spectral;
  RestoraAdvanceRings(state);
  // Taken before the mask stage replaces the spectra, so the trackers measure the input rather
  // than the result.
  for (int c = 0; c < 2; ++c) {
    VecPower(state.spectrumRe[c], state.spectrumIm[c], state.power[c], kBinCount);
  }
  RestoraFrameLegacy(state, core.cleanRing, core.magnitudeHistory);
  RestoraMaskCompute(state, core.stagingIm, core.magnitudeHistory, core.sampleRate);

  // The channels share the staging arrays, so one must be synthesised before the next is copied
  // in.
  for (int c = 0; c < 2; ++c) {
    state.stagingRe = state.spectrumRe[c];
    core.stagingIm = state.spectrumIm[c];
    RestoraSynthesize(kFirstOutputLane + c, core);
  }
}

void RestoraFrameLegacy(RestoraSpectralState& state, CleanRing& cleanRing,
                        MagnitudeHistory& magnitudeHistory) {
  RestoraMagnitudes(state, magnitudeHistory);
  RestoraNoiseFloorTrack(state);
  RestoraDecayTrack(state, magnitudeHistory);
  RestoraTailEstimate(state, cleanRing);
  RestoraWienerGain(state, cleanRing, magnitudeHistory);
}

}  // namespace quorel
