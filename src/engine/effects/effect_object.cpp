#include "engine/effects/effect_object.h"

#include <algorithm>

namespace quorel {

int DspAudioEffectObject::Process(ConstPlanar in, Planar out, int frames) {
  if (!enabled) return Bypass(in, out, frames);
  ProcessImpl(in, out, frames);
  return frames;
}

void DspAudioEffectObject::SetParams(const float* values) {
  std::copy_n(values, ParamCount(), params.begin());
  OnParamsChanged();
}

void DspAudioEffectObject::SetConfig(const EffectConfig& config) {
  enabled = config.enabled;
  SetParams(config.params.data());
}

void DspAudioEffectObject::DumpParams() {
  for (int index = 0; index < ParamCount(); ++index) GetParamName(index);
}

float DspAudioEffectObject::GetParam(int index) const {
  return index >= 0 && index < ParamCount() ? params[index] : 0;
}

int DspAudioEffectObject::Bypass(ConstPlanar in, Planar out, int frames) const {
  CopyPlanar(in, out, frames, std::min(inChannels, outChannels));
  return frames;
}

void DspAudioEffectObject::LimitChannelsTo(int channels) {
  inChannels = std::min(inChannels, channels);
  outChannels = std::min(outChannels, channels);
}

}  // namespace quorel
