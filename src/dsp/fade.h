// A dip to silence and back, which hides a switch that would otherwise click.
#pragma once

#include "dsp/planar.h"

namespace quorel {

struct Fade {
  float fadeSlope = 0;  // Change of gain per second: negative on the way out, 0 at rest.
  float fadeGain = 1;

  bool IsMoving() const { return fadeSlope != 0; }

  // Advances by one sample. Returns true at the bottom of the dip: the moment to switch.
  bool Step(int sampleRate) {
    fadeGain += (1 / static_cast<float>(sampleRate)) * fadeSlope;
    if (fadeGain < 0) {
      fadeGain = 0;
      fadeSlope = -fadeSlope;
      return true;
    }
    if (fadeGain > 1) {
      fadeGain = 1;
      fadeSlope = 0;
    }
    return false;
  }

  // Scales a block by the gain, calling `step` before each frame for as long as the fade moves.
  template <class StepFade>
  void Apply(ConstPlanar in, Planar out, int frames, int channels, StepFade step) {
    int moved = 0;
    for (; moved < frames && IsMoving(); ++moved) {
      step();
      for (int c = 0; c < channels; ++c) out[c][moved] = fadeGain * in[c][moved];
    }
    const float gain = fadeGain;
    for (int c = 0; c < channels; ++c) {
      for (int f = moved; f < frames; ++f) out[c][f] = gain * in[c][f];
    }
  }
};

}  // namespace quorel
