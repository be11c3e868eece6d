/*
 * Follows the lower envelope of a power spectrum in place.
 */
#include "restoration/spectral_smooth.h"

#include "restoration/spectrum.h"

namespace quorel {

void RestoraSpectralSmooth(VecIn in, VecOut state, float a, float b, int n) {
  const auto next = [a, b](float tracked, float x) {
    const bool falling = tracked > x;
    const float moved = a * tracked + (1 - a) * (falling ? x : tracked);
    // Growth by a factor cannot leave 0, so the small sum starts it.
    return moved * (falling ? 1 : b) + kTiny + 1e-6f * x;
  };
  VecMap(next, state, n, state, in);
}

}  // namespace quorel
