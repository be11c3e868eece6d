#include "engine/effects/gain_effect.h"

#include "dsp/numeric.h"

namespace quorel {

bool InternalGainAudioEffectObject::Init() {
  gain = 1;
  return true;
}

void InternalGainAudioEffectObject::SetConfig(const EffectConfig& config) {
  gain = DbToGain(config.params[0]);
}

int InternalGainAudioEffectObject::Process(ConstPlanar in, Planar out, int frames) {
  const float factor = gain;
  for (int i = 0; i < frames; ++i) out[0][i] = in[0][i] * factor;
  return frames;
}

int GainAudioEffectObject::ProcessImpl(ConstPlanar in, Planar out, int frames) {
  for (size_t c = 0; c < children.size(); ++c) children[c]->Process(in + c, out + c, frames);
  return frames;
}

}  // namespace quorel
