// A chain holds an engine's named effect modules and runs them on planar blocks.
//
// Init, Process and ApplyConfigs take the chain lock. Nothing else does: the engine's lock keeps
// messages apart from processing, and the engine does not tear down a chain that is in use.
#pragma once

#include <map>
#include <mutex>
#include <string_view>

#include "engine/chain/provider.h"
#include "engine/effects/effect_object.h"
#include "engine/engine_config.h"
#include "engine/messages.h"

namespace quorel {

// Frames in every block that an engine hands to its chain, and so also the engine's delay.
inline constexpr int kChainFrameSize = 64;

class AudioProcessChain : public AudioProcessChainProviderCallback {
 public:
  // The provider may be null.
  explicit AudioProcessChain(std::unique_ptr<AudioProcessChainProvider> provider);
  virtual ~AudioProcessChain();

  // Initialises and names the modules already added, then attaches to the provider.
  virtual bool Init(const EngineConfig& config);

  // Releases the modules and the provider. Harmless to repeat.
  virtual void Deinit();

  // `in` and `out` may be the same block.
  void Process(ConstPlanar in, Planar out, int frames);

  virtual int32_t SetParameter(const DspMessage& /*msg*/) { return 0; }
  virtual int32_t GetParameter(const DspMessage& /*msg*/) { return 0; }
  int GetFrameSize() const { return frameSize; }

  void OnProviderUpdate() override;

  // Gives each record to the module of its name, if there is one.
  virtual void ApplyConfigs(const EffectConfigList& configs);

  // Replaces any module of the same name, which is destroyed without its Deinit.
  void AddModule(const std::string& name, std::unique_ptr<AudioEffectObject> module);
  AudioEffectObject* GetModule(std::string_view name) const;

 protected:
  virtual void OnConfigsApplied() {}
  virtual void DoProcess(ConstPlanar /*in*/, Planar /*out*/, int /*frames*/) {}

  void RemoveModules();

  std::mutex chainLock;

 private:
  void InitModules();

  std::unique_ptr<AudioProcessChainProvider> provider;
  std::map<std::string, std::unique_ptr<AudioEffectObject>, std::less<>> modules;
  const int frameSize = kChainFrameSize;
};

}  // namespace quorel
