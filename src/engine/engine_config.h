// What an engine and its chain are initialised with.
#pragma once

#include <cstdint>
#include <variant>

namespace quorel {

// The range of formats that the engines serve, and so the range that the host is offered.
inline constexpr uint32_t kMaxChannels = 4096;
inline constexpr uint32_t kMinSampleRate = 10;
inline constexpr uint32_t kMaxSampleRate = 384000;

constexpr bool IsSupportedSampleRate(uint32_t rate) {
  return rate >= kMinSampleRate && rate <= kMaxSampleRate;
}

struct PlaybackEngineConfig {
  uint32_t inChannels = 0;
  uint32_t outChannels = 0;
  uint32_t sampleRate = 0;

  // Inputs beyond the outputs are dropped.
  constexpr bool IsSupported() const {
    return outChannels >= 1 && outChannels <= inChannels && inChannels <= kMaxChannels &&
           IsSupportedSampleRate(sampleRate);
  }
};

struct CaptureEngineConfig {
  uint32_t refChannels = 0;
  uint32_t micChannels = 0;
  uint32_t outChannels = 0;
  uint32_t sampleRate = 0;

  // The outputs are all the reference channels, then as many microphones as there is room for.
  constexpr bool IsSupported() const {
    return refChannels <= kMaxChannels && micChannels <= kMaxChannels && outChannels >= 1 &&
           refChannels <= outChannels && outChannels <= refChannels + micChannels &&
           IsSupportedSampleRate(sampleRate);
  }
};

using EngineConfig = std::variant<PlaybackEngineConfig, CaptureEngineConfig>;

// Null if `config` is of the other kind or is not supported.
template <class Config>
const Config* SupportedConfig(const EngineConfig& config) {
  const auto* wanted = std::get_if<Config>(&config);
  return wanted && wanted->IsSupported() ? wanted : nullptr;
}

}  // namespace quorel
