// The record from which a chain creates and configures one module. Modules copy what they need.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dsp/surround.h"

namespace quorel {

// Each with what its module reads from `params`.
enum class EffectType : uint32_t {
  Gain = 10001,               // The gain in dB.
  Eq = 10002,                 // 16 EqBand records.
  Limiter = 10003,            // ChannelLimiterParams.
  Restora = 10101,            // Nothing.
  PanoravoxSurround = 10102,  // Nothing: its record is a SurroundEffectConfig.
};

struct EffectConfig {
  virtual ~EffectConfig() = default;

  uint32_t version = 0;  // Not interpreted.
  EffectType type{};
  bool enabled = false;  // A module that is not enabled copies its input.
  std::string name;
  std::array<float, 256> params{};
};

struct SurroundEffectConfig final : EffectConfig {
  int32_t mode = 0;          // A row of SurroundPresetTable, or kSurroundCustomMode.
  int32_t levelPercent = 0;  // Heard only with a row of the table.
  SurroundPreset customPreset;
  SurroundOutputLimiterBlock outputLimiter;
};

}  // namespace quorel
