// The module of EffectType::Restora. It restores channels 0 and 1, delaying them by 1536 samples,
// and writes no others; a lone channel is left as it is. Its record only switches it on or off.
#pragma once

#include "engine/effects/effect_object.h"
#include "engine/owned.h"
#include "restoration/restora_engine.h"

namespace quorel {

class RestoraAudioEffectObject final : public DspAudioEffectObject {
 public:
  explicit RestoraAudioEffectObject(int rate, int channels = 2);

  bool Init() override;
  void Deinit() override { engine.reset(); }

 private:
  int ProcessImpl(ConstPlanar in, Planar out, int frames) override;

  Owned<RestoraEngine, RestoraEngineDestroy> engine;
};

}  // namespace quorel
