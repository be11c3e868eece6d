#include "dsp/fir.h"

#include <algorithm>

namespace quorel {
namespace {

// Adds h[0] * newest[0] + h[1] * newest[-1] + ... to `sum`, in that order.
double Convolve(const float* h, int taps, const float* newest, double sum = 0) {
  for (int j = 0; j < taps; ++j) sum += h[j] * newest[-j];
  return sum;
}

}  // namespace

void FirProcess(const float* h, int taps, const float* x, int n, float* out) {
  if (taps < 1) return;
  for (int k = 0; k < n; ++k) out[k] = static_cast<float>(Convolve(h, taps, &x[taps + k]));
}

void FirProcessCircular(const float* h, int taps, const float* in, int n, float* ring, float* out) {
  if (taps < 1) return;
  int position = 0;
  for (int k = 0; k < n; ++k) {
    ring[position] = in[k];
    const int recent = position + 1;  // Taps that reach back to slot 0; the others wrap around.
    const double sum = Convolve(h, recent, &ring[position]);
    out[k] = static_cast<float>(Convolve(h + recent, taps - recent, &ring[taps - 1], sum));
    position = recent % taps;
  }
  // Nothing remembers the position, so put the oldest sample in slot 0, where a call starts.
  std::rotate(ring, ring + position, ring + taps);
}

}  // namespace quorel
