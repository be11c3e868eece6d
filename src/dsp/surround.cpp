/*
 * Runs the surround engine from creation to destruction and turns parameter ids into changes of
 * its stages. A preset takes effect in two steps: ChoosePreset records the tuning and the level
 * range in the engine, then ApplyChosenPreset loads the tuning into the filter stage, which
 * restarts from silence. Audio goes through ProcessWithBypass, which is handed one callback that
 * filters and then limits, and another that advances the bypass fade. The fade takes its rate from
 * the filter stage, so a preset must be applied first, as SurroundCreate does through
 * SurroundReset.
 */
#include "dsp/surround.h"

#include <algorithm>
#include <new>

#include "dsp/numeric.h"

namespace quorel {
namespace {

constexpr int32_t kDefaultMode = 2;

constexpr SurroundOutputLimiterBlock kDefaultOutputLimiter{.params = {.thresholdDb = -1,
                                                                      .attackMs = 0.5f,
                                                                      .releaseMs = 500,
                                                                      .ceilingOffsetDb = -0.848f,
                                                                      .lookaheadSamples = 131}};

// Places the preset's level within its own range: -18 dB between -28 and -8 gives 50. The fraction
// is dropped from the percentage but stays in the tuning. An empty range counts as 100, which
// avoids dividing by zero.
int32_t LevelPercentOf(const SurroundPreset& preset) {
  const float rangeDb = preset.levelMaxDb - preset.levelMinDb;
  if (rangeDb == 0) return 100;
  return TruncateToInt((preset.tuning.levelDb - preset.levelMinDb) * 100 / rangeDb);
}

void ChoosePreset(PanoravoxSurroundEngine& engine, int32_t mode, const SurroundPreset& preset) {
  engine.mode = mode;
  engine.preset = preset.tuning;
  engine.levelMinDb = preset.levelMinDb;
  engine.levelMaxDb = preset.levelMaxDb;
  engine.levelPercent = LevelPercentOf(preset);
}

void ApplyChosenPreset(PanoravoxSurroundEngine& engine) {
  SurroundApplyPreset(engine.preset, static_cast<float>(engine.header.sampleRate),
                      engine.filterStage);
}

// Unlike a change of preset this leaves the filters running. There is no upper limit.
void SetLevel(PanoravoxSurroundEngine& engine, int32_t percent) {
  // Zero and negative values become 1. With a range of -28 to -8 dB, 50 gives -18 dB and 150 gives
  // +2 dB.
  engine.levelPercent = std::max(percent, 1);
  const float share = static_cast<float>(engine.levelPercent) / 100;
  engine.preset.levelDb = (engine.levelMaxDb - engine.levelMinDb) * share + engine.levelMinDb;

  // Starts from the tuning in the filter stage, not from engine.preset, so a preset that is chosen
  // but not yet applied does not slip in with the new level.
  SurroundTuning heard = engine.filterStage.preset;
  heard.levelDb = engine.preset.levelDb;
  SurroundStageLoadPreset(heard, engine.filterStage);
}

void SetOutputLimiter(PanoravoxSurroundEngine& engine, const SurroundOutputLimiterBlock& block) {
  engine.outputLimiter = block;
  SurroundSetOutputLimiter(engine.outputLimiter, engine.limiterStage);
}

}  // namespace

PanoravoxSurroundEngine* SurroundCreate(int32_t sampleRate) {
  auto* engine = new (std::nothrow) PanoravoxSurroundEngine;
  if (!engine) return nullptr;

  // The rate must be stored before the reset, which passes it on to both stages.
  engine->header.sampleRate = sampleRate;
  SurroundSetMode(*engine, kDefaultMode);
  SurroundReset(*engine);
  return engine;
}

int32_t SurroundDestroy(PanoravoxSurroundEngine* engine) {
  delete engine;
  return 0;
}

int32_t SurroundSetParam(PanoravoxSurroundEngine& engine, uint32_t id, const void* value) {
  // Reset ignores the value, and the limiter and custom preset accept null. The other handled ids
  // read an int32_t through this pointer and need a valid one.
  const auto* number = static_cast<const int32_t*>(value);
  switch (id) {
    case SurroundParamReset: return SurroundReset(engine);
    case SurroundParamBypass: engine.fade.RequestBypass(*number); break;
    case SurroundParamFadeTime: engine.fade.SetFadeTimeMs(*number); break;
    case SurroundParamLevel: SetLevel(engine, *number); break;
    case SurroundParamMode:
      SurroundSetMode(engine, *number);
      ApplyChosenPreset(engine);
      break;
    case SurroundParamOutputLimiter:
      if (value) SetOutputLimiter(engine, *static_cast<const SurroundOutputLimiterBlock*>(value));
      break;
    case SurroundParamCustomPreset:
      // Leaves before ApplyChosenPreset, which would clear the filters although nothing had
      // changed.
      if (!value) break;
      SurroundSetCustomPreset(engine, static_cast<const SurroundPreset*>(value));
      ApplyChosenPreset(engine);
      break;
    default: return kParamUnknown;
  }
  return kParamOk;
}

int32_t SurroundGetParam(const PanoravoxSurroundEngine& engine, uint32_t id) {
  switch (id) {
    case SurroundParamBypass: return engine.fade.currentBypass;
    case SurroundParamFadeTime: return TruncateToInt(engine.fade.fadeTimeSec * 1000);
    case SurroundParamLevel: return engine.levelPercent;
    case SurroundParamMode: return engine.mode;
    default: return kParamUnknown;
  }
}

void SurroundSetMode(PanoravoxSurroundEngine& engine, int32_t mode) {
  constexpr int32_t kLastRow = SurroundPresetTable.size() - 1;
  // The mask also makes negative modes valid indices: 18 becomes 2, 7 becomes 4, and -1 becomes 15
  // and then 4. The custom mode therefore cannot be selected by its number.
  const int32_t row = std::min(mode & 0xF, kLastRow);
  ChoosePreset(engine, row, SurroundPresetTable[row]);
}

void SurroundSetCustomPreset(PanoravoxSurroundEngine& engine, const SurroundPreset* values) {
  if (values) ChoosePreset(engine, kSurroundCustomMode, *values);
}

int32_t SurroundReset(PanoravoxSurroundEngine& engine) {
  ApplyChosenPreset(engine);
  // SurroundSetOutputLimiter is given no rate, so the stage has to hold it before the next call.
  engine.limiterStage.sampleRate = static_cast<float>(engine.header.sampleRate);
  SetOutputLimiter(engine, kDefaultOutputLimiter);
  return kParamOk;
}

int32_t SurroundProcess(ConstPlanar in, Planar out, PanoravoxSurroundEngine& engine, int frames) {
  const auto widen = [&](Planar input, Planar output, int n) {
    // Filters in place, so the samples in `input` are lost; the limiter then writes the result to
    // `output`.
    SurroundFilterProcess(input, input, n, engine.filterStage);
    SurroundOutputLimiterProcess(input, output, n, engine.limiterStage);
  };
  const auto stepFade = [&] { engine.fade.StepAndSwitch(engine.filterStage.sampleRate); };
  ProcessWithBypass(in, out, engine, frames, widen, stepFade);
  return 0;
}

int32_t SurroundProcessEntry(PanoravoxSurroundEngine& engine, ConstPlanar in, Planar out,
                             int frames) {
  return SurroundProcess(in, out, engine, frames);
}

void SurroundFadeStep(PanoravoxSurroundEngine& engine, float& gainOut, int32_t& gainIntOut) {
  engine.fade.StepAndSwitch(engine.filterStage.sampleRate);
  gainOut = engine.fade.fadeGain;
  // Any gain from 0 up to but not including 1 is reported as 0 here.
  gainIntOut = TruncateToInt(gainOut);
}

}  // namespace quorel
