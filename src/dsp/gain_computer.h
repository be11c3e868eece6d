// The gain computer that both limiters share.
//
// It works in feedback: the detector sees the input with the gain already in force. Above the
// threshold the gain falls, but by a limited factor per sample, so a sudden peak overshoots.
#pragma once

#include <type_traits>

#include "dsp/lanes.h"

namespace quorel {

// T is float for one channel, or Lanes for two side by side.
template <class T>
struct GainComputer {
  using Count = std::conditional_t<std::is_same_v<T, float>, int32_t, IntLanes>;

  T gain{};                 // Static gain that the detector allows for.
  T threshold{};            // Above this level the gain falls.
  T releaseThreshold{};     // Above this level the hold starts again.
  T inverseReleaseLevel{};  // The release slows to a stop as the level nears 1 / this.
  T attackFloor{};          // The smallest factor by which one sample may lower the gain.
  T releaseCoef{};
  Count holdSamples{};

  T currentGain = T{} + 1;
  Count holdCounter{};

  void Reset() {
    currentGain = T{} + 1;
    holdCounter = Count{};
  }

  // Returns the new gain.
  T Step(T x) {
    const T level = Narrow(Widen(Abs(x)) * Widen(gain) * Widen(currentGain));
    const auto attacking = level > threshold;
    const auto loud = attacking | (level > releaseThreshold);

    T next = (loud | (holdCounter != 0)) ? currentGain : Released(level);
    // The branch keeps the slow, rare case out of the feedback loop, whose latency sets the speed.
    if (Any(attacking)) next = attacking ? Attacked(level) : next;

    holdCounter = loud ? holdSamples : holdCounter > 1 ? holdCounter - 1 : 0;
    return currentGain = next;
  }

  T Attacked(T level) const {
    const T factor = Narrow(1 - (Widen(level) - Widen(threshold)));
    return currentGain * (factor > attackFloor ? factor : attackFloor);
  }

  T Released(T level) const {
    const T reduction = 1 - currentGain;
    return 1 - ((1 - releaseCoef) * reduction * (level * inverseReleaseLevel) +
                reduction * releaseCoef);
  }
};

inline GainComputer<Lanes> Pair(const GainComputer<float>& a, const GainComputer<float>& b) {
  return {Pair(a.gain, b.gain),
          Pair(a.threshold, b.threshold),
          Pair(a.releaseThreshold, b.releaseThreshold),
          Pair(a.inverseReleaseLevel, b.inverseReleaseLevel),
          Pair(a.attackFloor, b.attackFloor),
          Pair(a.releaseCoef, b.releaseCoef),
          Pair(a.holdSamples, b.holdSamples),
          Pair(a.currentGain, b.currentGain),
          Pair(a.holdCounter, b.holdCounter)};
}

// Hands the running state of one lane back to its channel.
inline void StoreLane(const GainComputer<Lanes>& pair, int lane, GainComputer<float>& channel) {
  channel.currentGain = pair.currentGain[lane];
  channel.holdCounter = pair.holdCounter[lane];
}

}  // namespace quorel
