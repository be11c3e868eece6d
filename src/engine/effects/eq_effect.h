// The module of EffectType::Eq: sixteen bands on every channel.
#pragma once

#include "dsp/eq.h"
#include "engine/effects/effect_object.h"
#include "engine/owned.h"

namespace quorel {

class EqAudioEffectObject final : public DspAudioEffectObject {
 public:
  EqAudioEffectObject(int channels, int rate);

  bool Init() override;
  void Deinit() override { engine.reset(); }
  void SetConfig(const EffectConfig& config) override;

 private:
  int ProcessImpl(ConstPlanar in, Planar out, int frames) override;

  Owned<EqEngine, EqDestroy> engine;
};

}  // namespace quorel
