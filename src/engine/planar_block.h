// The storage behind a Planar block, and the way in and out of interleaved order.
#pragma once

#include <vector>

#include "dsp/planar.h"

namespace quorel {

class PlanarBlock {
 public:
  PlanarBlock() = default;
  PlanarBlock(int channels, int frames);

  // Move only: a copy would point into the original.
  PlanarBlock(PlanarBlock&&) = default;
  PlanarBlock& operator=(PlanarBlock&&) = default;

  Planar Channels() const { return pointers.data(); }

 private:
  std::vector<float> samples;
  std::vector<float*> pointers;
};

PlanarBlock AllocPlanar(int channels, int frames);
void FreePlanar(PlanarBlock& block);

// Calls visit(planarSample, interleavedSample) for every sample of a block.
template <class PlanarSample, class InterleavedSample, class Visit>
void ForEachSample(PlanarSample* const* planar, InterleavedSample* interleaved, int frames,
                   int channels, Visit visit) {
  if (channels == 2) {  // Spelt out so that the compiler can vectorise the usual case.
    for (int f = 0; f < frames; ++f, interleaved += 2) {
      visit(planar[0][f], interleaved[0]);
      visit(planar[1][f], interleaved[1]);
    }
    return;
  }
  for (int c = 0; c < channels; ++c) {
    for (int f = 0; f < frames; ++f) visit(planar[c][f], interleaved[f * channels + c]);
  }
}

inline void Deinterleave(const float* interleaved, Planar planar, int frames, int channels) {
  ForEachSample(planar, interleaved, frames, channels, [](float& to, float from) { to = from; });
}

inline void Interleave(ConstPlanar planar, float* interleaved, int frames, int channels) {
  ForEachSample(planar, interleaved, frames, channels, [](float from, float& to) { to = from; });
}

}  // namespace quorel
