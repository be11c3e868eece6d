/*
 * Puts the core behind the bypass fade. Creation stores the sample rate in three places and then
 * resets, which leaves those copies alone. Processing hands ProcessWithBypass two callbacks: one
 * runs the core over a stretch of samples, the other advances the fade and restarts the core when
 * the fade switches.
 */
#include "restoration/restora_engine.h"

#include <new>

#include "dsp/numeric.h"

namespace quorel {
namespace {

void StepFade(RestoraEngine& engine) {
  if (engine.fade.StepAndSwitch(engine.fadeSampleRate)) RestoraEngineReset(engine);
}

}  // namespace

RestoraEngine* RestoraEngineCreate(int32_t sampleRate) {
  auto* engine = new (std::nothrow) RestoraEngine;
  if (!engine) return nullptr;

  engine->header.sampleRate = engine->fadeSampleRate = engine->core.sampleRate = sampleRate;
  RestoraEngineReset(*engine);
  return engine;
}

RestoraEngine* RestoraEngineCreate(int32_t, int32_t, int32_t, int32_t sampleRate) {
  return RestoraEngineCreate(sampleRate);
}

int32_t RestoraEngineDestroy(RestoraEngine* engine) {
  delete engine;
  return 0;
}

// `value` is read only for the bypass and the fade time, so a reset needs none.
int32_t RestoraEngineSetParam(RestoraEngine& engine, uint32_t id, const int32_t* value) {
  switch (id) {
    case SurroundParamReset: return RestoraEngineReset(engine);
    case SurroundParamBypass: engine.fade.RequestBypass(*value); break;
    case SurroundParamFadeTime: engine.fade.SetFadeTimeMs(*value); break;
    default: return kParamUnknown;
  }
  return kParamOk;
}

int32_t RestoraEngineReset(RestoraEngine& engine) {
  RestoraCoreInit(engine.params, engine.core);
  return kParamOk;
}

int32_t RestoraEngineProcess(ConstPlanar in, Planar out, RestoraEngine& engine, int frames) {
  const auto restore = [&](Planar input, Planar output, int n) {
    RestoraCoreProcess(input, output, n, engine.core);
  };
  ProcessWithBypass(in, out, engine, frames, restore, [&] { StepFade(engine); });
  return 0;
}

int32_t RestoraEngineProcessEntry(RestoraEngine& engine, ConstPlanar in, Planar out, int frames) {
  return RestoraEngineProcess(in, out, engine, frames);
}

int32_t RestoraEngineFadeStep(RestoraEngine& engine, float& gainOut, int32_t& gainIntOut) {
  StepFade(engine);
  gainOut = engine.fade.fadeGain;
  // The assignment yields the stored integer, so a gain of 0.7 is reported in full in `gainOut`
  // but as 0 here.
  return gainIntOut = TruncateToInt(gainOut);
}

}  // namespace quorel
