// The Restora engine: restores stereo audio that has been through a lossy codec. It is the core
// behind a bypass fade. All its memory is in its record. One thread at a time.
#pragma once

#include "dsp/bypass_fade.h"
#include "restoration/restora_core.h"

namespace quorel {

struct RestoraEngine {
  EngineHeader header;
  RestoraParams params;
  StereoBuffers inputBuffers;
  StereoBuffers outputBuffers;
  RestoraCore core;
  int32_t fadeSampleRate = 0;
  BypassFade fade;
};

// Null if there is no memory. The longer form ignores its first three arguments.
RestoraEngine* RestoraEngineCreate(int32_t sampleRate);
RestoraEngine* RestoraEngineCreate(int32_t, int32_t, int32_t, int32_t sampleRate);
int32_t RestoraEngineDestroy(RestoraEngine* engine);

// Takes SurroundParamReset, SurroundParamBypass and SurroundParamFadeTime; kParamUnknown otherwise.
// A faded switch restarts the core, an immediate one does not.
int32_t RestoraEngineSetParam(RestoraEngine& engine, uint32_t id, const int32_t* value);

// Restarts the core. The fade is kept.
int32_t RestoraEngineReset(RestoraEngine& engine);

// Two channels of any length; may work in place. Unless bypassed, it delays by 1536 samples.
int32_t RestoraEngineProcess(ConstPlanar in, Planar out, RestoraEngine& engine, int frames);
int32_t RestoraEngineProcessEntry(RestoraEngine& engine, ConstPlanar in, Planar out, int frames);

// Advances the fade by one sample and reports its gain; the truncated gain is also the result.
int32_t RestoraEngineFadeStep(RestoraEngine& engine, float& gainOut, int32_t& gainIntOut);

}  // namespace quorel
