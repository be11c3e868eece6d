// The module of EffectType::Gain: one fixed gain on every channel.
#pragma once

#include "engine/effects/per_channel_effect.h"

namespace quorel {

// Scales channel 0 of its block. Only its parent can be switched off.
class InternalGainAudioEffectObject final : public DspAudioEffectObject {
 public:
  bool Init() override;
  void SetConfig(const EffectConfig& config) override;
  int Process(ConstPlanar in, Planar out, int frames) override;

 private:
  float gain = 1;
};

class GainAudioEffectObject final
    : public PerChannelAudioEffectObject<InternalGainAudioEffectObject> {
 public:
  explicit GainAudioEffectObject(int channels) : PerChannelAudioEffectObject(channels) {}

 private:
  int ProcessImpl(ConstPlanar in, Planar out, int frames) override;
};

}  // namespace quorel
