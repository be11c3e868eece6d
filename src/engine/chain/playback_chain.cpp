#include "engine/chain/playback_chain.h"

#include "engine/chain/builtin_configs.h"
#include "engine/effects/eq_effect.h"
#include "engine/effects/gain_effect.h"
#include "engine/effects/limiter_effect.h"
#include "engine/effects/restora_effect.h"
#include "engine/effects/surround_effect.h"

namespace quorel {
namespace {

constexpr float kFadeSlopePerSecond = 10;  // 100 ms from full gain to silence.

}  // namespace

bool PlaybackAudioProcessChain::Init(const EngineConfig& config) {
  const auto* format = SupportedConfig<PlaybackEngineConfig>(config);
  if (!format) return false;
  inChannels = static_cast<int>(format->inChannels);
  outChannels = static_cast<int>(format->outChannels);
  sampleRate = static_cast<int>(format->sampleRate);
  return AudioProcessChain::Init(config);
}

void ProjectPlaybackAudioProcessChain::Deinit() {
  runOrder.clear();
  AudioProcessChain::Deinit();
}

void ProjectPlaybackAudioProcessChain::ApplyConfigs(const EffectConfigList& configs) {
  const std::lock_guard lock(chainLock);
  RemoveModules();
  runOrder.clear();

  for (const auto& config : configs) {
    if (auto created = CreateModule(config->type)) AddModule(config->name, std::move(created));
    AudioEffectObject* module = GetModule(config->name);
    if (!module) continue;
    module->Init();
    module->SetName(config->name.c_str());
    module->SetConfig(*config);
    runOrder.push_back(config->name);
  }
}

std::unique_ptr<AudioEffectObject> ProjectPlaybackAudioProcessChain::CreateModule(
    EffectType type) const {
  switch (type) {
    case EffectType::Gain: return std::make_unique<GainAudioEffectObject>(outChannels);
    case EffectType::Eq: return std::make_unique<EqAudioEffectObject>(outChannels, sampleRate);
    case EffectType::Limiter:
      return std::make_unique<LimiterAudioEffectObject>(outChannels, sampleRate);
    case EffectType::Restora:
      return std::make_unique<RestoraAudioEffectObject>(sampleRate, outChannels);
    case EffectType::PanoravoxSurround:
      return std::make_unique<PanoravoxSurroundAudioEffectObject>(sampleRate, outChannels);
  }
  return nullptr;
}

int32_t ProjectPlaybackAudioProcessChain::SetParameter(const DspMessage& msg) {
  if (msg.id == DspMessageId::SetEffectsEnabled) {
    effectsMode = ReadBlock<ValueBlock>(msg.block).value;
    fade = {.fadeSlope = -kFadeSlopePerSecond, .fadeGain = 1};
  }
  return 0;
}

// The modules work in place, so a channel that one of them does not handle simply passes it by.
void ProjectPlaybackAudioProcessChain::DoProcess(ConstPlanar in, Planar out, int frames) {
  CopyPlanar(in, out, frames, outChannels);
  if (runOrder.empty()) return;
  for (const std::string& name : runOrder) GetModule(name)->Process(out, out, frames);
  FadeStage(out, out, frames);
}

void ProjectPlaybackAudioProcessChain::FadeStage(ConstPlanar in, Planar out, int frames) {
  fade.Apply(in, out, frames, outChannels, [this] { FadeStep(); });
}

float ProjectPlaybackAudioProcessChain::FadeStep() {
  if (fade.IsMoving() && fade.Step(sampleRate)) ApplyEffectsMode();
  return fade.fadeGain;
}

// The modules have already run for this block, so the switch is heard from the next one.
void ProjectPlaybackAudioProcessChain::ApplyEffectsMode() {
  for (const char* name : kSwitchableModules) {
    auto* module = dynamic_cast<DspAudioEffectObject*>(GetModule(name));
    if (module) module->SetEnabled(effectsMode != 0);
  }
}

}  // namespace quorel
