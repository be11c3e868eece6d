#include "engine/sample_conversion.h"

#include <algorithm>

#include "dsp/numeric.h"

namespace quorel {
namespace {

constexpr float kInt16FullScale = 32767;
constexpr float kInt16Step = 3.0518509e-5f;  // 1 / kInt16FullScale
constexpr double kInt16Limit = 0.9999;

}  // namespace

float Int16ToFloat(int16_t sample) { return static_cast<float>(sample) * kInt16Step; }

int32_t FloatToInt16(float sample) {
  const auto limited = static_cast<float>(std::clamp<double>(sample, -kInt16Limit, kInt16Limit));
  return TruncateToInt(limited * kInt16FullScale);
}

float Int24ToFloat(uint32_t sample) { return Int32ToFloat(static_cast<int32_t>(sample << 8)); }

uint32_t FloatToInt24(float sample) { return static_cast<uint32_t>(FloatToInt32(sample)) >> 8; }

float Int32ToFloat(int32_t sample) { return static_cast<float>(sample) * 0x1p-31f; }

int32_t FloatToInt32(float sample) { return TruncateToInt(sample * 0x1p31f); }

}  // namespace quorel
