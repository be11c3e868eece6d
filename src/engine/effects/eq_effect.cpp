#include "engine/effects/eq_effect.h"

namespace quorel {
namespace {

constexpr float kBandCount = 16;

}  // namespace

EqAudioEffectObject::EqAudioEffectObject(int channels, int rate)
    : engine(EqCreate({channels, channels, rate, kBandCount})) {
  inChannels = outChannels = channels;
  sampleRate = rate;
}

bool EqAudioEffectObject::Init() {
  if (engine) EqSetBands(nullptr, *engine);
  return true;
}

void EqAudioEffectObject::SetConfig(const EffectConfig& config) {
  DspAudioEffectObject::SetConfig(config);
  if (engine) EqSetBands(config.params.data(), *engine);
}

int EqAudioEffectObject::ProcessImpl(ConstPlanar in, Planar out, int frames) {
  if (!engine) return Bypass(in, out, frames);
  EqProcess(in, out, frames, *engine);
  return frames;
}

}  // namespace quorel
