#include "engine/effects/limiter_effect.h"

namespace quorel {

InternalLimiterAudioEffectObject::InternalLimiterAudioEffectObject(int rate)
    : engine(ChannelLimiterCreate({.sampleRate = rate})) {
  sampleRate = rate;
  LimitChannelsTo(1);
}

bool InternalLimiterAudioEffectObject::Init() {
  if (engine) ChannelLimiterSetParams(nullptr, *engine);
  return true;
}

void InternalLimiterAudioEffectObject::SetConfig(const EffectConfig& config) {
  if (engine) ChannelLimiterSetParams(config.params.data(), *engine);
}

int InternalLimiterAudioEffectObject::Process(ConstPlanar in, Planar out, int frames) {
  if (!engine) return Bypass(in, out, frames);
  ChannelLimiterUpdateAndProcess(in[0], out[0], frames, *engine);
  return frames;
}

void InternalLimiterAudioEffectObject::ProcessWith(InternalLimiterAudioEffectObject& next,
                                                   ConstPlanar in, Planar out, int frames) {
  if (engine && next.engine) {
    ChannelLimiterUpdateAndProcessPair(in, out, frames, *engine, *next.engine);
  } else {
    Process(in, out, frames);
    next.Process(in + 1, out + 1, frames);
  }
}

int LimiterAudioEffectObject::ProcessImpl(ConstPlanar in, Planar out, int frames) {
  size_t c = 0;
  for (; c + 1 < children.size(); c += 2) {
    children[c]->ProcessWith(*children[c + 1], in + c, out + c, frames);
  }
  if (c < children.size()) children[c]->Process(in + c, out + c, frames);
  return frames;
}

}  // namespace quorel
