// A provider owns the effect configurations meant for one chain, and hands them over by calling the
// chain back.
#pragma once

#include <memory>
#include <vector>

#include "engine/effects/effect_config.h"

namespace quorel {

using EffectConfigList = std::vector<std::unique_ptr<EffectConfig>>;

// All that a provider knows of its chain.
class AudioProcessChainProviderCallback {
 public:
  virtual void OnProviderUpdate() = 0;

 protected:
  ~AudioProcessChainProviderCallback() = default;
};

class AudioProcessChainProvider {
 public:
  virtual ~AudioProcessChainProvider() = default;

  virtual void Attach(AudioProcessChainProviderCallback* chain);
  virtual void Clear();

  // Not while holding the chain's lock, which the chain takes to apply the configurations.
  void NotifyCallback();

  void MarkAttached() { attached = true; }
  const EffectConfigList& Configs() const { return configs; }

 protected:
  EffectConfigList configs;

 private:
  AudioProcessChainProviderCallback* callback = nullptr;
  bool attached = false;
};

}  // namespace quorel
