// The module of EffectType::PanoravoxSurround. It widens channels 0 and 1 and writes no others; a
// lone channel is left as it is.
#pragma once

#include "dsp/surround.h"
#include "engine/effects/effect_object.h"
#include "engine/owned.h"

namespace quorel {

class PanoravoxSurroundAudioEffectObject final : public DspAudioEffectObject {
 public:
  explicit PanoravoxSurroundAudioEffectObject(int rate, int channels = 2);

  bool Init() override;
  void Deinit() override { engine.reset(); }

  // A record that is not a SurroundEffectConfig only switches the module on or off.
  void SetConfig(const EffectConfig& config) override;

 private:
  int ProcessImpl(ConstPlanar in, Planar out, int frames) override;

  Owned<PanoravoxSurroundEngine, SurroundDestroy> engine;
};

}  // namespace quorel
