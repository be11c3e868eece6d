#include "engine/effects/restora_effect.h"

namespace quorel {

RestoraAudioEffectObject::RestoraAudioEffectObject(int rate, int channels) {
  sampleRate = rate;
  LimitChannelsTo(channels);
}

bool RestoraAudioEffectObject::Init() {
  engine.reset(RestoraEngineCreate(sampleRate));
  return true;
}

int RestoraAudioEffectObject::ProcessImpl(ConstPlanar in, Planar out, int frames) {
  if (!engine || !IsStereo()) return Bypass(in, out, frames);
  RestoraEngineProcess(in, out, *engine, frames);
  return frames;
}

}  // namespace quorel
