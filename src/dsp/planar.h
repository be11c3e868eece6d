// The form in which chains, modules and DSP engines exchange audio: one array of samples for each
// channel. Neither count travels with it; the receiver knows its channels and is told the frames.
#pragma once

#include <algorithm>

namespace quorel {

using Planar = float* const*;
using ConstPlanar = const float* const*;

// A channel that is its own destination is left alone, so passing audio through in place is free.
inline void CopyPlanar(ConstPlanar source, Planar destination, int frames, int channels) {
  for (int c = 0; c < channels; ++c) {
    if (source[c] != destination[c]) std::copy_n(source[c], frames, destination[c]);
  }
}

}  // namespace quorel
