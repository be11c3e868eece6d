#include "engine/chain/process_chain.h"

namespace quorel {

AudioProcessChain::AudioProcessChain(std::unique_ptr<AudioProcessChainProvider> provider)
    : provider(std::move(provider)) {}

AudioProcessChain::~AudioProcessChain() { AudioProcessChain::Deinit(); }

bool AudioProcessChain::Init(const EngineConfig& /*config*/) {
  InitModules();
  if (provider) provider->Attach(this);
  return true;
}

// The lock is taken even without modules: MinGW's std::mutex allocates the first time, which must
// not be on the audio thread.
void AudioProcessChain::InitModules() {
  const std::lock_guard lock(chainLock);
  for (const auto& [name, module] : modules) {
    if (!module) continue;
    module->Init();
    module->SetName(name.c_str());
  }
}

void AudioProcessChain::Deinit() {
  RemoveModules();
  if (provider) provider->Clear();
  provider.reset();
}

void AudioProcessChain::Process(ConstPlanar in, Planar out, int frames) {
  const std::lock_guard lock(chainLock);
  DoProcess(in, out, frames);
}

void AudioProcessChain::OnProviderUpdate() {
  if (!provider) return;
  ApplyConfigs(provider->Configs());
  OnConfigsApplied();
}

void AudioProcessChain::ApplyConfigs(const EffectConfigList& configs) {
  const std::lock_guard lock(chainLock);
  for (const auto& config : configs) {
    if (AudioEffectObject* module = GetModule(config->name)) module->SetConfig(*config);
  }
}

void AudioProcessChain::AddModule(const std::string& name,
                                  std::unique_ptr<AudioEffectObject> module) {
  modules[name] = std::move(module);
}

AudioEffectObject* AudioProcessChain::GetModule(std::string_view name) const {
  const auto entry = modules.find(name);
  return entry == modules.end() ? nullptr : entry->second.get();
}

void AudioProcessChain::RemoveModules() {
  for (auto& [name, module] : modules) {
    if (module) module->Deinit();
    module.reset();
  }
  modules.clear();
}

}  // namespace quorel
