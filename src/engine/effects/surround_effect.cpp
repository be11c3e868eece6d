#include "engine/effects/surround_effect.h"

namespace quorel {
namespace {

// The custom preset comes after the level, and so overrides it.
void Tune(PanoravoxSurroundEngine& engine, const SurroundEffectConfig& config) {
  if (engine.mode != config.mode) SurroundSetParam(engine, SurroundParamMode, &config.mode);
  if (engine.levelPercent != config.levelPercent) {
    SurroundSetParam(engine, SurroundParamLevel, &config.levelPercent);
  }
  if (config.mode == kSurroundCustomMode) {
    SurroundSetParam(engine, SurroundParamCustomPreset, &config.customPreset);
  }
  SurroundSetParam(engine, SurroundParamOutputLimiter, &config.outputLimiter);
}

}  // namespace

PanoravoxSurroundAudioEffectObject::PanoravoxSurroundAudioEffectObject(int rate, int channels) {
  sampleRate = rate;
  LimitChannelsTo(channels);
}

bool PanoravoxSurroundAudioEffectObject::Init() {
  engine.reset(SurroundCreate(sampleRate));
  return true;
}

void PanoravoxSurroundAudioEffectObject::SetConfig(const EffectConfig& config) {
  DspAudioEffectObject::SetConfig(config);
  if (!engine) return;

  const int32_t bypass = config.enabled ? 0 : kBypassOn;
  SurroundSetParam(*engine, SurroundParamBypass, &bypass);
  const auto* surround = dynamic_cast<const SurroundEffectConfig*>(&config);
  if (config.enabled && surround) Tune(*engine, *surround);
}

int PanoravoxSurroundAudioEffectObject::ProcessImpl(ConstPlanar in, Planar out, int frames) {
  if (!engine || !IsStereo()) return Bypass(in, out, frames);
  SurroundProcess(in, out, *engine, frames);
  return frames;
}

}  // namespace quorel
