/*
 * Limits a signal by multiplying a delayed copy of it with a smoothed gain computed from the
 * undelayed input. LookaheadLimiterInit clears the record, sets the delay and derives the
 * per-sample values, which LookaheadLimiterSetParams can change later between blocks. For each
 * sample LimitSample steps the gain computer, runs the result through the smoother and applies the
 * smoother's output. The single and the paired form share that template and leave their state in
 * the LookaheadLimiter, so a channel can change form from one block to the next.
 */
#include "dsp/lookahead_limiter.h"

#include <algorithm>

#include "dsp/numeric.h"

namespace quorel {
namespace {

// A fixed two-pole low-pass on the gain, with a time constant of about 29 samples at any rate.
constexpr float kSmootherScale = 0.0016031598f;
// At a constant gain the smoother settles at 1 / (1 - 1.930237 + 0.9318404), about 624 times its
// input. kSmootherScale undoes that, so the three constants must change together.
constexpr float kSmootherFeedback1 = 1.930237f;
constexpr float kSmootherFeedback2 = 0.9318404f;

// The output takes the smoother's previous value, so a new gain is heard one sample later.
template <class T>
T LimitSample(T x, T delayed, GainComputer<T>& computer, T& y1, T& y2) {
  const T out = delayed * kSmootherScale * y1;
  const T y = computer.Step(x) * computer.gain + kSmootherFeedback1 * y1 - kSmootherFeedback2 * y2;
  y2 = y1;
  y1 = y;
  return out;
}

void LimitToRanges(LookaheadLimiterParams& p) {
  p.makeupGainDb = std::clamp(p.makeupGainDb, 0.0f, 30.0f);
  p.thresholdDb = std::clamp(p.thresholdDb, -100.0f, 0.0f);
  p.attackMs = std::clamp(p.attackMs, 0.1f, 20.0f);
  p.releaseMs = std::clamp(p.releaseMs, 10.0f, 2000.0f);
  p.ceilingOffsetDb = std::clamp(p.ceilingOffsetDb, -1.0f, 0.0f);
  p.holdMs = std::min(p.holdMs, 20.0f);
}

}  // namespace

int LookaheadLimiterInit(LookaheadLimiter& limiter, LookaheadLimiterParams& params,
                         int sampleRate) {
  limiter = {};
  limiter.ring.SetDelay(TruncateToInt(params.lookaheadSamples));
  LookaheadLimiterSetParams(limiter, params, sampleRate);
  return 0;
}

void LookaheadLimiterSetParams(LookaheadLimiter& limiter, LookaheadLimiterParams& params,
                               int sampleRate) {
  // The lower limits on attack and release also keep the divisions below away from zero.
  LimitToRanges(params);
  const auto samples = [rate = static_cast<float>(sampleRate)](float ms) {
    return ms * rate / 1000;
  };
  const float ceiling = PowerOfTen((params.ceilingOffsetDb + params.thresholdDb) * 0.05f);

  GainComputer<float>& computer = limiter.computer;
  computer.gain = PowerOfTen(params.makeupGainDb * 0.05f);
  computer.threshold = PowerOfTen(params.thresholdDb * 0.05f);
  computer.releaseThreshold = computer.threshold;  // Only an attack starts the hold.
  computer.inverseReleaseLevel = 1 / ceiling;
  // A fall of 20 dB takes at least attackMs: 0.5 ms at 48000 Hz is 24 samples, and 10^(-1/24) is
  // about 0.9085 per sample.
  computer.attackFloor = PowerOfTen(-1 / samples(params.attackMs));
  computer.releaseCoef = static_cast<float>(std::exp(double{-1 / samples(params.releaseMs)}));
  computer.holdSamples = TruncateToInt(samples(params.holdMs) + 0.5f);
}

void LookaheadLimiterProcess(LookaheadLimiter& limiter, const float* in, float* out, int frames) {
  auto& [computer, ring, y1, y2] = limiter;
  for (int i = 0; i < frames; ++i) {
    out[i] = LimitSample(in[i], ring.Exchange(in[i]), computer, y1, y2);
  }
}

void LookaheadLimiterProcessPair(LookaheadLimiter& left, LookaheadLimiter& right, ConstPlanar in,
                                 Planar out, int frames) {
  // The loop works on copies, so without the store at the end the next block would start from old
  // state.
  GainComputer<Lanes> computer = Pair(left.computer, right.computer);
  Lanes y1 = Pair(left.y1, right.y1);
  Lanes y2 = Pair(left.y2, right.y2);
  for (int i = 0; i < frames; ++i) {
    const Lanes x = Pair(in[0][i], in[1][i]);
    const Lanes delayed = Pair(left.ring.Exchange(x[0]), right.ring.Exchange(x[1]));
    const Lanes y = LimitSample(x, delayed, computer, y1, y2);
    out[0][i] = y[0];
    out[1][i] = y[1];
  }

  const auto store = [&](int lane, LookaheadLimiter& limiter) {
    StoreLane(computer, lane, limiter.computer);
    limiter.y1 = y1[lane];
    limiter.y2 = y2[lane];
  };
  store(0, left);
  store(1, right);
}

}  // namespace quorel
