#include "restoration/soft_clip.h"

#include "dsp/lanes.h"

namespace quorel {
namespace {

constexpr float kKneeStart = 0.909f;
constexpr float kKneeEnd = 1.573f;

// A quartic whose terms nearly cancel, so the rounding after each one shows in the result. The
// negative side mirrors the positive but for one more digit in its linear coefficient.
float Knee(float y) {
  const double sign = y > 0 ? 1 : -1;
  const double linear = y > 0 ? 15.08845031 : 15.088450317;
  const float y2 = y * y;
  const float y3 = y2 * y;
  const float y4 = y3 * y;

  float sum = Narrow(7.744641355 * y3 - sign * 1.385245785 * y4);
  sum = Narrow(sum - sign * 16.21241676 * y2);
  sum = Narrow(sum + linear * y);
  return Narrow(sum - sign * 4.281559828);
}

float Clip(float y) {
  if (Abs(y) <= kKneeStart) return y;
  if (Abs(y) <= kKneeEnd) return Knee(y);
  return Narrow(4.30905e-5 * y + (y > 0 ? 0.999826 : -0.999826));
}

}  // namespace

void SoftClip(const float* in, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = Clip(in[i]);
}

}  // namespace quorel
