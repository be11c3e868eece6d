// The playback chain makes one module for each configuration, runs them in that order, and ends in
// a fade that hides the switching of the optional effects.
#pragma once

#include "dsp/fade.h"
#include "engine/chain/process_chain.h"

namespace quorel {

class PlaybackAudioProcessChain : public AudioProcessChain {
 public:
  using AudioProcessChain::AudioProcessChain;

  // False unless `config` is a supported PlaybackEngineConfig.
  bool Init(const EngineConfig& config) override;

 protected:
  int inChannels = 0;
  int outChannels = 0;  // The channels that are processed.
  int sampleRate = 48000;
};

class ProjectPlaybackAudioProcessChain final : public PlaybackAudioProcessChain {
 public:
  using PlaybackAudioProcessChain::PlaybackAudioProcessChain;

  void Deinit() override;

  // Replaces all the modules. A record of an unknown type makes none.
  void ApplyConfigs(const EffectConfigList& configs) override;

  // SetEffectsEnabled restarts the fade at full gain, wherever it was: 100 ms out, the switch,
  // 100 ms back in.
  int32_t SetParameter(const DspMessage& msg) override;

  // Advances the fade by one sample and returns its gain.
  float FadeStep();

 private:
  void DoProcess(ConstPlanar in, Planar out, int frames) override;
  void FadeStage(ConstPlanar in, Planar out, int frames);
  void ApplyEffectsMode();
  std::unique_ptr<AudioEffectObject> CreateModule(EffectType type) const;

  std::vector<std::string> runOrder;  // Every name in it has a module.
  uint32_t effectsMode = 0;           // Not 0: the switchable modules are to run.
  Fade fade;
};

}  // namespace quorel
