// Conversions between float samples and integer PCM. Toward integers they truncate, saturate at
// full scale, and turn NaN into 0.
#pragma once

#include <cstdint>

namespace quorel {

// Full scale is 32767, and output stops at 0.9999 of it: 32763.
float Int16ToFloat(int16_t sample);
int32_t FloatToInt16(float sample);

// The sample is in the low 24 bits.
float Int24ToFloat(uint32_t sample);
uint32_t FloatToInt24(float sample);

float Int32ToFloat(int32_t sample);
int32_t FloatToInt32(float sample);

}  // namespace quorel
