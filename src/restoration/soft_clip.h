// Restora's output clipper.
#pragma once

namespace quorel {

// Leaves samples within +-0.909 alone, bends toward full scale by +-1.573, and is all but flat
// beyond. `in` and `out` may be the same array.
void SoftClip(const float* in, float* out, int n);

}  // namespace quorel
