// FIR filters of `taps` coefficients `h`. Products are single precision; their sum is kept in
// double, so that a long filter does not lose its small taps.
#pragma once

namespace quorel {

// `x` holds `taps` earlier samples followed by the `n` new ones. The caller moves the history.
void FirProcess(const float* h, int taps, const float* x, int n, float* out);

// `ring` holds the last `taps` inputs, oldest first between calls, so that successive calls of any
// length continue one filter. `in` and `out` may be the same array.
void FirProcessCircular(const float* h, int taps, const float* in, int n, float* ring, float* out);

}  // namespace quorel
