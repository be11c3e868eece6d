// What the two stereo engines, surround and Restora, have in common: their format header, their
// parameter ids, and a bypass that can switch behind a fade.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "dsp/fade.h"
#include "dsp/planar.h"

namespace quorel {

struct EngineHeader {
  uint8_t bitsPerSample = 32;
  uint8_t channelCount = 2;
  uint8_t interleaved = 0;
  int32_t sampleRate = 0;
};

// Each with the value that a set takes. The Restora engine knows the first three.
enum SurroundParamId : uint32_t {
  SurroundParamReset = 0x10707,             // none
  SurroundParamBypass = 0x10010040,         // int32_t: kBypassOn and kBypassFaded
  SurroundParamFadeTime = 0x10010050,       // int32_t: milliseconds
  SurroundParamLevel = 0x10010080,          // int32_t: percent
  SurroundParamMode = 0x10010090,           // int32_t: row of SurroundPresetTable
  SurroundParamOutputLimiter = 0x100100a0,  // SurroundOutputLimiterBlock, or null
  SurroundParamCustomPreset = 0x100100b0,   // SurroundPreset, or null
};

inline constexpr int32_t kParamOk = 0;
inline constexpr int32_t kParamUnknown = 2;

inline constexpr int32_t kBypassOn = 1;
inline constexpr int32_t kBypassFaded = 1 << 16;  // Without it the switch is immediate.

struct BypassFade : Fade {
  bool currentBypass = false;
  bool targetBypass = false;
  float fadeTimeSec = 0.2f;  // Half of it out, half back in.

  void RequestBypass(int32_t request);
  void SetFadeTimeMs(int32_t milliseconds);

  // Advances by one sample. Returns true when it has just switched.
  bool StepAndSwitch(int sampleRate);
};

// An engine's own copy of a stretch of stereo audio.
struct StereoBuffers {
  static constexpr int kFrames = 1024;

  std::array<float*, 2> Channels() { return {left.data(), right.data()}; }

  std::array<float, kFrames> left{};
  std::array<float, kFrames> right{};
};

// The block loop of a stereo engine, in pieces that fit its buffers. Unless it is bypassed,
// `process(input, output, frames)` runs on them; `step()` advances its fade by one sample. A switch
// within a piece changes the source only from the next piece on.
template <class Engine, class Process, class StepFade>
void ProcessWithBypass(ConstPlanar in, Planar out, Engine& engine, int frames, Process process,
                       StepFade step) {
  const auto input = engine.inputBuffers.Channels();
  const auto output = engine.outputBuffers.Channels();
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, StereoBuffers::kFrames);
    const std::array from{in[0] + done, in[1] + done};
    const std::array to{out[0] + done, out[1] + done};
    const bool bypassed = engine.fade.currentBypass;

    CopyPlanar(from.data(), input.data(), n, 2);
    if (!bypassed) process(input.data(), output.data(), n);
    engine.fade.Apply(bypassed ? input.data() : output.data(), to.data(), n, 2, step);
    done += n;
  }
}

}  // namespace quorel
