// Restora's short-time Fourier transform: stereo frames of 1024 samples, overlapped by half, with a
// square-root Hann window on the way in and on the way out. With the spectra left alone, the output
// is the input three hops, 1536 samples, late.
//
// The cost is uneven, since a whole frame is processed in the call that crosses a hop boundary.
// Everything lives in the record; nothing allocates.
#pragma once

#include "dsp/planar.h"
#include "restoration/spectral_state.h"

namespace quorel {

// Lanes 0 and 1 are the left and right input, lanes 2 and 3 the left and right output.
inline constexpr int kFirstOutputLane = 2;

struct RestoraCore {
  using Hop = std::array<float, kRestoraHop>;
  struct Half {
    Stereo<Hop> input;
    Stereo<Hop> output;  // Not yet clipped.
  };

  int32_t sampleRate = 0;  // Set by the owner; RestoraCoreInit keeps it.
  int32_t mode = 0;        // Not read.

  std::array<float, kRestoraFrameSize> window{};
  std::array<Half, 2> halves{};  // Samples stream through one while the other waits its turn.
  int halfIndex = 0;
  int hopPosition = 0;
  Stereo<Hop> previousInput{};  // The first half of the next frame.
  Stereo<Hop> overlapTail{};    // The second half of the last frame, not yet windowed.
  std::array<float, kRestoraFrameSize> fftWork{};

  RestoraSpectralState spectral;
  PositionArray stagingIm{};
  CleanRing cleanRing{};
  MagnitudeHistory magnitudeHistory{};
};

// Restores the default `params` and discards all history but the harmonic extension's.
void RestoraCoreInit(RestoraParams& params, RestoraCore& core);

void RestoraLoadParams(const RestoraParams& params, RestoraCore& core);

// `n` samples of two channels.
void RestoraCoreProcess(ConstPlanar in, Planar out, int n, RestoraCore& core);

// Windows and transforms an input lane into its channel's spectrum.
void RestoraAnalyze(int lane, RestoraCore& core);

// Transforms the staging spectrum back and overlap-adds it into an output lane.
void RestoraSynthesize(int lane, RestoraCore& core);

}  // namespace quorel
