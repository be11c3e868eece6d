// A module made of one single-channel child for each channel, all configured alike.
#pragma once

#include <memory>
#include <vector>

#include "engine/effects/effect_object.h"

namespace quorel {

template <class Child>
class PerChannelAudioEffectObject : public DspAudioEffectObject {
 public:
  bool Init() override {
    for (const auto& child : children) child->Init();
    return true;
  }

  void Deinit() override {
    for (const auto& child : children) child->Deinit();
  }

  void SetConfig(const EffectConfig& config) override {
    DspAudioEffectObject::SetConfig(config);
    for (const auto& child : children) child->SetConfig(config);
  }

 protected:
  template <class... ChildArguments>
  explicit PerChannelAudioEffectObject(int channels, ChildArguments... arguments) {
    LimitChannelsTo(channels);
    for (int c = 0; c < channels; ++c) children.push_back(std::make_unique<Child>(arguments...));
  }

  std::vector<std::unique_ptr<Child>> children;
};

}  // namespace quorel
