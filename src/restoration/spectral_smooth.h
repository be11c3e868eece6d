// An asymmetric tracker of a power spectrum.
#pragma once

#include "restoration/vector_map.h"

namespace quorel {

// Where the input is below the state, the state moves toward it, keeping the share `a`. Elsewhere
// it grows by the factor `b`. It never reaches 0.
void RestoraSpectralSmooth(VecIn in, VecOut state, float a, float b, int n);

}  // namespace quorel
