// The last stage of the surround engine: a look-ahead limiter on each channel.
#pragma once

#include "dsp/lookahead_limiter.h"

namespace quorel {

struct SurroundOutputLimiterBlock {
  float limiterOff = 0;  // Exactly 1.0: the stage copies its input.
  LookaheadLimiterParams params;
};
static_assert(sizeof(SurroundOutputLimiterBlock) == 8 * sizeof(float));

struct SurroundOutputLimiterStage {
  SurroundOutputLimiterBlock block;  // Its values as the limiters brought them into range.
  float sampleRate = 0;
  LookaheadLimiter left;
  LookaheadLimiter right;
};

// Restarts both limiters with `block`.
void SurroundSetOutputLimiter(const SurroundOutputLimiterBlock& block,
                              SurroundOutputLimiterStage& stage);

// Restarts both limiters with the block that the stage holds.
void SurroundOutputLimiterInit(SurroundOutputLimiterStage& stage);

// Two channels; may work in place.
void SurroundOutputLimiterProcess(ConstPlanar in, Planar out, int frames,
                                  SurroundOutputLimiterStage& stage);

}  // namespace quorel
