// The surround engine's output limiter. It delays the signal so that the gain has begun to fall by
// the time a peak leaves the delay. It never allocates. One thread at a time.
#pragma once

#include <array>

#include "dsp/delay_line.h"
#include "dsp/gain_computer.h"
#include "dsp/planar.h"

namespace quorel {

inline constexpr int kMaxLookaheadSamples = 2000;

struct LookaheadLimiterParams {
  float makeupGainDb = 0;      // 0 to 30; applied to the detector and to the output.
  float thresholdDb = 0;       // -100 to 0
  float attackMs = 0;          // 0.1 to 20
  float releaseMs = 0;         // 10 to 2000
  float ceilingOffsetDb = 0;   // -1 to 0; the release stops this far below the threshold.
  float holdMs = 0;            // At most 20.
  float lookaheadSamples = 0;  // 0 to 2000, truncated; read only by LookaheadLimiterInit.
};

struct LookaheadLimiter {
  GainComputer<float> computer;  // Its static gain is the make-up gain.
  DelayLine<std::array<float, kMaxLookaheadSamples + 1>> ring;
  float y1 = 0;  // The smoother's last two outputs. They start at 0, so the sound fades in over
  float y2 = 0;  // the first hundred samples or so.
};

// Starts afresh with `params`. Returns 0.
int LookaheadLimiterInit(LookaheadLimiter& limiter, LookaheadLimiterParams& params, int sampleRate);

// Brings the first six of `params` into their ranges, in place, and derives the per-sample values.
// The running state is kept.
void LookaheadLimiterSetParams(LookaheadLimiter& limiter, LookaheadLimiterParams& params,
                               int sampleRate);

// May work in place.
void LookaheadLimiterProcess(LookaheadLimiter& limiter, const float* in, float* out, int frames);

// The same on channels 0 and 1, in little more than the time of one.
void LookaheadLimiterProcessPair(LookaheadLimiter& left, LookaheadLimiter& right, ConstPlanar in,
                                 Planar out, int frames);

}  // namespace quorel
