// The module of EffectType::Limiter: an independent channel limiter on every channel.
#pragma once

#include "dsp/channel_limiter.h"
#include "engine/effects/per_channel_effect.h"
#include "engine/owned.h"

namespace quorel {

// Limits channel 0 of its block. Only its parent can be switched off.
class InternalLimiterAudioEffectObject final : public DspAudioEffectObject {
 public:
  explicit InternalLimiterAudioEffectObject(int rate);

  bool Init() override;
  void Deinit() override { engine.reset(); }
  void SetConfig(const EffectConfig& config) override;
  int Process(ConstPlanar in, Planar out, int frames) override;

  // Process, and `next`'s Process on channel 1, side by side.
  void ProcessWith(InternalLimiterAudioEffectObject& next, ConstPlanar in, Planar out, int frames);

 private:
  Owned<ChannelLimiter, ChannelLimiterDestroy> engine;
};

class LimiterAudioEffectObject final
    : public PerChannelAudioEffectObject<InternalLimiterAudioEffectObject> {
 public:
  LimiterAudioEffectObject(int channelCount, int rate)
      : PerChannelAudioEffectObject(channelCount, rate) {}

 private:
  int ProcessImpl(ConstPlanar in, Planar out, int frames) override;
};

}  // namespace quorel
