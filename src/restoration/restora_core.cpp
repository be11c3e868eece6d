/*
 * Cuts a stereo stream, in blocks of any length, into hops of 512 samples and runs one frame per
 * hop. Two halves take turns: the current one collects input while its finished output is played.
 * At each swap the older input is analysed together with the hop before it, so a sample comes out
 * three hops, or 1536 samples, after it went in.
 */
#include "restoration/restora_core.h"

#include <algorithm>

#include "dsp/numeric.h"
#include "restoration/fft.h"
#include "restoration/frame_pipeline.h"
#include "restoration/soft_clip.h"
#include "restoration/vector_ops.h"

namespace quorel {
namespace {

constexpr float kInverseFftScale = 1.0f / 512;

// The second half is the power complement of the first rather than its mirror image, so that
// overlapped frames add up to the input exactly.
void BuildWindow(std::array<float, kRestoraFrameSize>& window) {
  for (int n = 0; n < kRestoraHop; ++n) {
    const float angle = static_cast<float>(n) * 6.2831855f / (kRestoraFrameSize - 1);
    const float hann = Narrow(0.5 - 0.5 * std::cos(Widen(angle)));
    // A square root, because the window is applied both before the forward FFT and after the
    // inverse one. The squares of the two halves then sum to 1, as with 0 at n = 0 and 1 at n =
    // 512.
    window[n] = std::sqrt(hann);
    window[kRestoraHop + n] = std::sqrt(1 - hann);
  }
}

void ClearBuffers(RestoraCore& core) {
  core.halves = {};
  core.halfIndex = 0;
  core.hopPosition = 0;
  core.previousInput = {};
  core.overlapTail = {};
  core.fftWork = {};
  core.spectral.spectrumRe = {};
  core.spectral.spectrumIm = {};
  core.spectral.stagingRe = {};
  core.stagingIm = {};
}

void BeginHop(RestoraCore& core) {
  core.hopPosition = 0;
  core.halfIndex = 1 - core.halfIndex;
  RestoraFrameSequence(core);
}

}  // namespace

void RestoraCoreInit(RestoraParams& params, RestoraCore& core) {
  params = {};
  RestoraLoadParams(params, core);
  BuildWindow(core.window);
  ClearBuffers(core);
  RestoraSpectralInit(core.spectral, core.cleanRing, core.magnitudeHistory);
}

void RestoraLoadParams(const RestoraParams& params, RestoraCore& core) {
  core.mode = TruncateToInt(params.mode);
  // Also replaces the `strengthPercent` that the mask stage stores when the strength is automatic.
  core.spectral.params = params;
}

void RestoraCoreProcess(ConstPlanar in, Planar out, int n, RestoraCore& core) {
  for (int done = 0; done < n;) {
    // A full hop waits for the next sample to arrive before it is processed.
    if (core.hopPosition == kRestoraHop) BeginHop(core);

    RestoraCore::Half& half = core.halves[core.halfIndex];
    const int count = std::min(n - done, kRestoraHop - core.hopPosition);
    for (int c = 0; c < 2; ++c) {
      // Input is saved before output is written, so `out[c]` may be the same buffer as `in[c]`.
      VecCopy(in[c] + done, &half.input[c][core.hopPosition], count);
      SoftClip(&half.output[c][core.hopPosition], out[c] + done, count);
    }
    core.hopPosition += count;
    done += count;
  }
}

// The half has just become current, so it still holds the hop before the one just completed.
void RestoraAnalyze(int lane, RestoraCore& core) {
  const RestoraCore::Hop& input = core.halves[core.halfIndex].input[lane];
  auto& work = core.fftWork;
  VecMul(core.window, core.previousInput[lane], work, kRestoraHop);
  VecMul(&core.window[kRestoraHop], input, &work[kRestoraHop], kRestoraHop);
  core.previousInput[lane] = input;

  RealFft1024ZeroBased(work.data(), kFftForward);
  // Position 0 packs two real values: DC as the real part and Nyquist as the imaginary part.
  for (size_t k = 0; k < kPositionCount; ++k) {
    core.spectral.spectrumRe[lane][k] = work[2 * k];
    core.spectral.spectrumIm[lane][k] = work[2 * k + 1];
  }
}

void RestoraSynthesize(int lane, RestoraCore& core) {
  auto& work = core.fftWork;
  for (size_t k = 0; k < kPositionCount; ++k) {
    work[2 * k] = core.spectral.stagingRe[k];
    work[2 * k + 1] = core.stagingIm[k];
  }
  RealFft1024ZeroBased(work.data(), kFftInverse);

  const int c = lane - kFirstOutputLane;
  RestoraCore::Hop& output = core.halves[core.halfIndex].output[c];
  VecMulScale(kInverseFftScale, core.window, work, output, kRestoraHop);
  // The previous frame's tail was stored without its window, which is applied here. It must be
  // used before the next line replaces it.
  VecMulAddInPlace(&core.window[kRestoraHop], core.overlapTail[c], output, kRestoraHop);
  VecScale(kInverseFftScale, &work[kRestoraHop], core.overlapTail[c], kRestoraHop);
}

}  // namespace quorel
