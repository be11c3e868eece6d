// The filter network of the surround engine. It splits stereo into mid and side, sends the side
// down two paths, each high-passed, amplified and shaped, and mixes them back into left and right.
#pragma once

#include <array>

#include "dsp/biquad.h"
#include "dsp/lanes.h"
#include "dsp/planar.h"

namespace quorel {

// The columns of a SurroundPreset that the network uses.
struct SurroundTuning {
  float passThrough = 0;  // Not 0: the network copies its input.
  float cutoffHz = 0;     // Corner of the side high-passes.
  float levelDb = 0;      // Gain of the first side path; the level control moves it.
  float path2InputGainDb = 0;
  float path2SideGainDb = 0;
  float path2MixGainDb = 0;
  float outputGainDb = 0;
};

// The fixed filters. The same coefficients serve at every sample rate; frequencies are at 48000 Hz.

// First side path: a dip of 15 dB at 1500 Hz, then a low shelf of +15 dB.
inline constexpr DualBiquad<float> SurroundTableA{{
    {0.96176535f, -1.8703488f, 0.9452258f, 1.8703488f, -0.9069911f},
    {1.1614524f, -1.7220627f, 0.7075105f, 1.7824514f, -0.80857426f},
}};

// Second side path: a flat section, then a low shelf of +18 dB.
inline constexpr DualBiquad<float> SurroundTableB{{
    {1, -1.8703488f, 0.9069911f, 1.8703488f, -0.9069911f},
    {1.2193874f, -1.6917619f, 0.6798764f, 1.7824514f, -0.80857426f},
}};

// Mid path: flat, but for rounding.
inline constexpr DualBiquad<float> SurroundTableC{{
    {1, -1.9202297f, 0.9367992f, 1.9202297f, -0.9367992f},
    {1, -1.8043352f, 0.8556058f, 1.8043352f, -0.8556058f},
}};

struct SurroundFilterStage {
  SurroundTuning preset;
  int sampleRate = 0;

  // The decibel values of `preset` as factors.
  struct Gains {
    float level, path2Input, path2Side, path2Mix, output;
  } gains{};

  // Designed for 48000, 44100 and 32000 Hz. Every other rate uses the first, so there the corner
  // moves with the rate.
  std::array<DualBiquad<float>, 3> sideHighpass{};

  // Lane 0 is the first side path, lane 1 the second, lane 2 the mid path (which has no high-pass).
  DualBiquadHistory<Lanes> highpassHistory{};
  DualBiquadHistory<Lanes> shapingHistory{};
};

// Takes the values and their gains. The filters and their histories stay as they are.
void SurroundStageLoadPreset(const SurroundTuning& preset, SurroundFilterStage& stage);

// Designs the fourth-order side high-passes and clears every history.
void SurroundDesignSideHighpass(SurroundFilterStage& stage);

// Both of the above.
void SurroundApplyPreset(const SurroundTuning& preset, float sampleRate,
                         SurroundFilterStage& stage);

// Two channels; may work in place.
void SurroundFilterProcess(ConstPlanar in, Planar out, int frames, SurroundFilterStage& stage);

}  // namespace quorel
