// A delay of a whole number of samples: the limiters' look-ahead.
#pragma once

#include <algorithm>
#include <iterator>

namespace quorel {

// Storage is a std::array or std::vector of floats.
template <class Storage>
struct DelayLine {
  Storage samples{};
  int readPosition = 0;
  int writePosition = 0;

  int Length() const { return static_cast<int>(samples.size()); }

  // Starts again on a silent lead-in of `delay` samples, limited to what the line can hold.
  void SetDelay(int delay) {
    readPosition = 0;
    writePosition = std::clamp(delay, 0, Length() - 1);
    std::fill_n(samples.begin(), writePosition, 0.0f);
  }

  void Clear() { std::ranges::fill(samples, 0.0f); }

  // The write comes first, so a delay of 0 returns `x` itself.
  float Exchange(float x) {
    samples[writePosition] = x;
    const float delayed = samples[readPosition];
    if (++writePosition == Length()) writePosition = 0;
    if (++readPosition == Length()) readPosition = 0;
    return delayed;
  }
};

}  // namespace quorel
