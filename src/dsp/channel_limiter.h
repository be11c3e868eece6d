// The peak limiter of one channel: a gain computer, a two-pole smoother on its gain, and a short
// delay of the signal against that gain. One thread at a time.
#pragma once

#include <vector>

#include "dsp/biquad.h"
#include "dsp/delay_line.h"
#include "dsp/gain_computer.h"
#include "dsp/planar.h"

namespace quorel {

struct ChannelLimiterConfig {
  int sampleRate = 0;
  float delayMs = 0;  // Whole milliseconds added to the delay line's 16 samples.
};

struct ChannelLimiterParams {
  float mode = 0;    // Truncated: 1 copies the input, anything else limits.
  float gainDb = 0;  // Applied to the detector and to the output.
  float thresholdDb = 0;
  float releaseThresholdOffsetDb = 0;
  float holdMs = 0;
  float attackMs = 8;  // Also sets the look-ahead and the smoother's corner.
  float releaseMs = 500;
  float unused = 16;
};
static_assert(sizeof(ChannelLimiterParams) == 8 * sizeof(float));

template <class T>
struct GainSmoother {
  std::array<T, 3> b{};
  std::array<T, 3> a{};
  BasicBiquadState<T> state;
};

struct ChannelLimiter {
  int sampleRate = 0;
  ChannelLimiterParams params;
  bool dirty = true;  // Everything below is stale until ChannelLimiterUpdate has run.

  int mode = 0;
  int lookahead = 0;
  GainComputer<float> computer;
  GainSmoother<float> smoother;
  GainSmoother<double> preciseSmoother;  // Takes the place of `smoother` above 96000 Hz.
  DelayLine<std::vector<float>> delay;
};

// Null if there is no memory for the record; the delay line's vector throws.
ChannelLimiter* ChannelLimiterCreate(const ChannelLimiterConfig& config);
void ChannelLimiterDestroy(ChannelLimiter* limiter);

// Takes the eight floats of a ChannelLimiterParams and resets the running state. Null only resets.
void ChannelLimiterSetParams(const float* params, ChannelLimiter& limiter);

// Derives the per-sample values and resets the running state. It leaves `dirty` to its caller.
void ChannelLimiterUpdate(ChannelLimiter& limiter);

// The limiter must be up to date. May work in place.
void ChannelLimiterProcess(const float* in, float* out, int frames, ChannelLimiter& limiter);

void ChannelLimiterUpdateAndProcess(const float* in, float* out, int frames,
                                    ChannelLimiter& limiter);

// ChannelLimiterUpdateAndProcess on channels 0 and 1, in little more than the time of one. The two
// limiters stay independent.
void ChannelLimiterUpdateAndProcessPair(ConstPlanar in, Planar out, int frames,
                                        ChannelLimiter& left, ChannelLimiter& right);

}  // namespace quorel
