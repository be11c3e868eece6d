/*
 * Limits peaks by computing a gain from the undelayed input, smoothing it and multiplying it into
 * a delayed copy of the signal. New parameters only mark the limiter dirty; the next
 * UpdateAndProcess call redesigns everything derived from them before it touches audio. Two
 * channels run together in the lanes of one vector when both are limiting and need the same
 * smoother precision, otherwise one after the other. Either way the running state returns to each
 * limiter at the end of the block, so the two paths can alternate.
 */
#include "dsp/channel_limiter.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dsp/numeric.h"

namespace quorel {
namespace {

constexpr int kPassThroughMode = 1;
constexpr int kMinDelayLineSamples = 16;

// The smoother's poles close in on 1 as the rate rises. Above this rate, rounding them to single
// precision would move its gain at DC, and so the level of the output, by decibels.
constexpr int kMaxSinglePrecisionRate = 96000;

// Must stay below 1, since DesignSmoother divides by the square root of 1 - d * d, here about 0.5.
constexpr double kSmootherDamping = 0.8661;

bool NeedsPreciseSmoother(const ChannelLimiter& limiter) {
  return limiter.sampleRate > kMaxSinglePrecisionRate;
}

float GainOf(float db) { return std::pow(10.0f, db * 0.05f); }

// The running state is not named here, so assigning the result also restarts the computer. At
// 48000 Hz an attack of 8 ms is 384 samples, and attackFloor is the factor that falls to a tenth
// over them, about 0.994 a sample.
GainComputer<float> DesignGainComputer(const ChannelLimiterParams& p, float rate) {
  const float releaseThreshold = GainOf(p.thresholdDb + p.releaseThresholdOffsetDb);
  return {.gain = GainOf(p.gainDb),
          .threshold = GainOf(p.thresholdDb),
          .releaseThreshold = releaseThreshold,
          .inverseReleaseLevel = 1 / releaseThreshold,
          .attackFloor = std::pow(10.0f, -20 / ((p.attackMs / 1000) * (rate * 20))),
          .releaseCoef = std::exp(-1 / ((p.releaseMs / 1000) * rate)),
          .holdSamples = TruncateToInt(std::round(double{rate * p.holdMs / 1000}))};
}

// About twice the attack time, if the delay line were long enough.
int WantedLookahead(float attackMs, float rate) {
  // Truncates 2 * attack in samples and takes one off: 8 ms at 48000 Hz gives 768 - 1 = 767. An
  // attack of 0 gives -1, which the caller clamps to 0.
  return -1 - TruncateToInt(-0.001 * (2 * rate * attackMs));
}

// A two-pole low-pass, sampled by impulse invariance.
template <class T>
GainSmoother<T> DesignSmoother(float attackMs, int sampleRate) {
  const double omega = (1000 / attackMs) * 1.3616854020910307 * 1.2721;
  const double period = 1.0 / sampleRate;
  const double s = std::sqrt(1 - kSmootherDamping * kSmootherDamping);
  const double decay = std::exp(-kSmootherDamping * omega * period);

  // The factor `period` keeps the gain at DC near 1 whatever the rate, as long as omega * period
  // is small. The sampled response starts at sin(0), so b0 is 0 and the smoothed gain lags by at
  // least one sample.
  const double b1 = std::sin(s * omega * period) * ((omega * period / s) * decay);
  const double a1 = std::cos(s * omega * period) * decay * -2.0;
  const double a2 = std::exp(omega * -2.0 * period * kSmootherDamping);
  return {{0, static_cast<T>(b1), 0}, {1, static_cast<T>(a1), static_cast<T>(a2)}, {}};
}

// T is what the gain computer works in; the smoother may be that or its double-precision form.
template <class T, class Precision>
T Smooth(T gain, GainSmoother<Precision>& smoother) {
  auto& [b, a, state] = smoother;
  if constexpr (std::is_same_v<T, Precision>) {
    return BiquadSampleBA(b.data(), a.data(), gain, state);
  } else {
    // Only the recursion runs in double; the gain goes back to T before it meets the samples.
    return Narrow(BiquadSampleBA(b.data(), a.data(), Widen(gain), state));
  }
}

template <class Precision>
auto PairSmoothers(const GainSmoother<Precision>& left, const GainSmoother<Precision>& right) {
  // The element type follows from Pair, so one template serves both precisions.
  GainSmoother<decltype(Pair(left.b[0], right.b[0]))> pair;
  for (int i = 0; i < 3; ++i) {
    pair.b[i] = Pair(left.b[i], right.b[i]);
    pair.a[i] = Pair(left.a[i], right.a[i]);
  }
  pair.state = {Pair(left.state.s1, right.state.s1), Pair(left.state.s2, right.state.s2)};
  return pair;
}

// Calls `limit` with a pointer to the member that holds the smoother in use.
template <class Limit>
void WithSmootherOf(const ChannelLimiter& limiter, Limit limit) {
  // The two members differ in type, so `limit` is instantiated for each and the choice is made
  // once a block, not once a sample.
  if (NeedsPreciseSmoother(limiter)) {
    limit(&ChannelLimiter::preciseSmoother);
  } else {
    limit(&ChannelLimiter::smoother);
  }
}

void LimitChannel(const float* in, float* out, int frames, ChannelLimiter& limiter, auto inUse) {
  GainComputer<float> computer = limiter.computer;
  auto smoother = limiter.*inUse;
  for (int i = 0; i < frames; ++i) {
    // Read before out[i] is written, which is what lets the limiter work in place.
    const float x = in[i];
    out[i] = Smooth(computer.Step(x), smoother) * limiter.delay.Exchange(x) * computer.gain;
  }
  limiter.computer = computer;
  limiter.*inUse = smoother;
}

void LimitPair(ConstPlanar in, Planar out, int frames, ChannelLimiter& left, ChannelLimiter& right,
               auto inUse) {
  GainComputer<Lanes> computer = Pair(left.computer, right.computer);
  auto smoother = PairSmoothers(left.*inUse, right.*inUse);
  for (int i = 0; i < frames; ++i) {
    const Lanes x = Pair(in[0][i], in[1][i]);
    const Lanes delayed = Pair(left.delay.Exchange(x[0]), right.delay.Exchange(x[1]));
    const Lanes y = Smooth(computer.Step(x), smoother) * delayed * computer.gain;
    out[0][i] = y[0];
    out[1][i] = y[1];
  }
  // Smoother coefficients do not change while processing, so only the smoothers' state is written
  // back below.
  StoreLane(computer, 0, left.computer);
  StoreLane(computer, 1, right.computer);
  (left.*inUse).state = {smoother.state.s1[0], smoother.state.s2[0]};
  (right.*inUse).state = {smoother.state.s1[1], smoother.state.s2[1]};
}

bool CanShareLanes(const ChannelLimiter& left, const ChannelLimiter& right) {
  // The rates themselves may differ: 44100 and 48000 Hz can share lanes, 96000 and 192000 Hz
  // cannot.
  return left.mode != kPassThroughMode && right.mode != kPassThroughMode &&
         NeedsPreciseSmoother(left) == NeedsPreciseSmoother(right);
}

void UpdateIfDirty(ChannelLimiter& limiter) {
  if (!limiter.dirty) return;
  limiter.dirty = false;
  ChannelLimiterUpdate(limiter);
}

}  // namespace

ChannelLimiter* ChannelLimiterCreate(const ChannelLimiterConfig& config) {
  std::unique_ptr<ChannelLimiter> limiter(new (std::nothrow) ChannelLimiter);
  if (!limiter) return nullptr;

  // Fractions of a millisecond are dropped: 5.7 ms at 48000 Hz adds 240 samples, for a line of
  // 256. The line keeps at least one sample, because Exchange always indexes it.
  const double extra = std::floor(std::trunc(config.delayMs) / 1000.0 * config.sampleRate);
  limiter->sampleRate = config.sampleRate;
  limiter->delay.samples.resize(std::max(1, TruncateToInt(extra + kMinDelayLineSamples)));
  return limiter.release();
}

void ChannelLimiterDestroy(ChannelLimiter* limiter) { delete limiter; }

void ChannelLimiterSetParams(const float* params, ChannelLimiter& limiter) {
  if (const float* p = params) {
    limiter.params = {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
    limiter.dirty = true;
  }
  limiter.computer.Reset();
  limiter.smoother.state = {};
  limiter.preciseSmoother.state = {};
  // Clear leaves the read and write positions alone, so the look-ahead survives a reset that
  // brings no new parameters.
  limiter.delay.Clear();
}

void ChannelLimiterUpdate(ChannelLimiter& limiter) {
  const ChannelLimiterParams& p = limiter.params;
  const auto rate = static_cast<float>(limiter.sampleRate);
  limiter.mode = TruncateToInt(p.mode);
  limiter.computer = DesignGainComputer(p, rate);
  limiter.smoother = DesignSmoother<float>(p.attackMs, limiter.sampleRate);
  limiter.preciseSmoother = DesignSmoother<double>(p.attackMs, limiter.sampleRate);
  // The line's length often decides: with delayMs at 0 it holds 16 samples, so a wanted 767
  // becomes 15.
  limiter.lookahead = std::clamp(WantedLookahead(p.attackMs, rate), 0, limiter.delay.Length() - 1);
  limiter.delay.SetDelay(limiter.lookahead);
}

void ChannelLimiterProcess(const float* in, float* out, int frames, ChannelLimiter& limiter) {
  // This path skips the delay and the gain as well, and leaves the running state as it was.
  if (limiter.mode == kPassThroughMode) return CopyPlanar(&in, &out, frames, 1);
  WithSmootherOf(limiter, [&](auto inUse) { LimitChannel(in, out, frames, limiter, inUse); });
}

void ChannelLimiterUpdateAndProcess(const float* in, float* out, int frames,
                                    ChannelLimiter& limiter) {
  UpdateIfDirty(limiter);
  ChannelLimiterProcess(in, out, frames, limiter);
}

void ChannelLimiterUpdateAndProcessPair(ConstPlanar in, Planar out, int frames,
                                        ChannelLimiter& left, ChannelLimiter& right) {
  UpdateIfDirty(left);
  UpdateIfDirty(right);
  // Both updates must come first, because `mode` is stale while a limiter is dirty. Once this
  // holds, the left limiter's choice of smoother is valid for the right one too.
  if (CanShareLanes(left, right)) {
    WithSmootherOf(left, [&](auto inUse) { LimitPair(in, out, frames, left, right, inUse); });
  } else {
    ChannelLimiterProcess(in[0], out[0], frames, left);
    ChannelLimiterProcess(in[1], out[1], frames, right);
  }
}

}  // namespace quorel
