// The Panoravox surround engine, a stereo widener: the filter network, then the output limiter,
// then the bypass fade. All its memory is in its record. One thread at a time.
#pragma once

#include <array>

#include "dsp/bypass_fade.h"
#include "dsp/surround_filter.h"
#include "dsp/surround_output_limiter.h"

namespace quorel {

struct SurroundPreset {
  SurroundTuning tuning;
  float levelMinDb = 0;  // `tuning.levelDb` at a level of 0 %,
  float levelMaxDb = 0;  // and at 100 %.
};
static_assert(sizeof(SurroundPreset) == 9 * sizeof(float));

inline constexpr std::array<SurroundPreset, 5> SurroundPresetTable{{
    {{0, 300, -3, -15, 0, -100, 0}, -20, -1},
    {{0, 300, -10, -15, 0, -100, 5}, -28, -8},
    {{0, 300, -13.6f, -15.5f, 0.2f, -100, 5}, -28, -8},
    {{0, 300, -10, -15, -4, 0, 5}, -28, -8},
    {{0, 300, -16, -15, -10, 0, 0}, -34, -14},
}};

inline constexpr int32_t kSurroundCustomMode = -1;

struct PanoravoxSurroundEngine {
  EngineHeader header;
  SurroundTuning preset;
  SurroundOutputLimiterBlock outputLimiter;  // As it was given.
  StereoBuffers inputBuffers;
  StereoBuffers outputBuffers;
  SurroundFilterStage filterStage;
  SurroundOutputLimiterStage limiterStage;
  BypassFade fade;
  int32_t levelPercent = 0;
  float levelMinDb = 0;
  float levelMaxDb = 0;
  int32_t mode = 0;  // A row of SurroundPresetTable, or kSurroundCustomMode.
};

// Starts in mode 2 with the default output limiter.
PanoravoxSurroundEngine* SurroundCreate(int32_t sampleRate);
int32_t SurroundDestroy(PanoravoxSurroundEngine* engine);

// See SurroundParamId for the values. Both return kParamUnknown for an id they do not handle.
int32_t SurroundSetParam(PanoravoxSurroundEngine& engine, uint32_t id, const void* value);
int32_t SurroundGetParam(const PanoravoxSurroundEngine& engine, uint32_t id);

// These two only choose the preset; SurroundApplyPreset makes it heard. A mode is taken modulo 16
// and limited to the last row. Null values change nothing.
void SurroundSetMode(PanoravoxSurroundEngine& engine, int32_t mode);
void SurroundSetCustomPreset(PanoravoxSurroundEngine& engine, const SurroundPreset* values);

// Clears the filters and restores the default output limiter. Preset, level and fade are kept.
int32_t SurroundReset(PanoravoxSurroundEngine& engine);

// Two channels of any length; may work in place. Returns 0.
int32_t SurroundProcess(ConstPlanar in, Planar out, PanoravoxSurroundEngine& engine, int frames);
int32_t SurroundProcessEntry(PanoravoxSurroundEngine& engine, ConstPlanar in, Planar out,
                             int frames);

// Advances the fade by one sample and reports its gain, also truncated.
void SurroundFadeStep(PanoravoxSurroundEngine& engine, float& gainOut, int32_t& gainIntOut);

}  // namespace quorel
