// What the paths of the mask computation share.
#pragma once

#include "restoration/spectrum.h"

namespace quorel {

// Fixed for a frame, from the strength that the previous frame left.
struct PathFactors {
  float strength;  // 0 to 1.
  float shape;     // Moves level from the treble bins to the harmonics.
  float harmonicGain;
  float pathLevel;
  float dominanceLimit;  // On a channel's own gain in the treble bins.
};

// |left - right|^2 / (|left|^2 + |right|^2) in every bin: 0 where the channels are equal, 1 where
// they are unrelated or one is silent, 2 where they are opposite.
template <class Array>
BinArray ChannelDifference(const Stereo<Array>& re, const Stereo<Array>& im) {
  const auto power = [](float x, float y) { return x * x + y * y; };
  BinArray difference;
  for (int k = 0; k < kBinCount; ++k) {
    const float total = power(re[1][k], im[1][k]) + power(re[0][k], im[0][k]) + kTiny;
    difference[k] = power(re[0][k] - re[1][k], im[0][k] - im[1][k]) * (1 / total);
  }
  return difference;
}

}  // namespace quorel
