#include "dsp/surround_output_limiter.h"

#include "dsp/numeric.h"

namespace quorel {

void SurroundSetOutputLimiter(const SurroundOutputLimiterBlock& block,
                              SurroundOutputLimiterStage& stage) {
  stage.block = block;
  SurroundOutputLimiterInit(stage);
}

void SurroundOutputLimiterInit(SurroundOutputLimiterStage& stage) {
  const int sampleRate = TruncateToInt(stage.sampleRate);
  LookaheadLimiterInit(stage.left, stage.block.params, sampleRate);
  LookaheadLimiterInit(stage.right, stage.block.params, sampleRate);
}

void SurroundOutputLimiterProcess(ConstPlanar in, Planar out, int frames,
                                  SurroundOutputLimiterStage& stage) {
  if (stage.block.limiterOff == 1) return CopyPlanar(in, out, frames, 2);
  LookaheadLimiterProcessPair(stage.left, stage.right, in, out, frames);
}

}  // namespace quorel
