#include "engine/planar_block.h"

namespace quorel {

PlanarBlock::PlanarBlock(int channels, int frames) {
  if (channels < 1) return;
  const size_t stride = std::max(frames, 0);
  samples.resize(stride * channels);
  for (int c = 0; c < channels; ++c) pointers.push_back(samples.data() + stride * c);
}

PlanarBlock AllocPlanar(int channels, int frames) { return {channels, frames}; }

void FreePlanar(PlanarBlock& block) { block = {}; }

}  // namespace quorel
