#include "restoration/harmonic_extension.h"

#include <algorithm>
#include <cmath>

#include "dsp/numeric.h"
#include "restoration/vector_ops.h"

namespace quorel {
namespace {

// Positions.
constexpr int kScanStart = 472;
constexpr int kScanWindow = 20;
constexpr int kLowestCutoff = 185;
constexpr int kNoCutoff = 470;
constexpr int kLowestSynthesisCutoff = 300;
constexpr int kPeakEnd = 254;  // Twice this, and a neighbour, still fits in the spectrum.

// Of the low-frequency level.
constexpr float kSilentLevel = 6;
constexpr float kLoudLevel = 120;

// Calls.
constexpr int32_t kDetectHoldLimit = 40;
constexpr int32_t kMatchHoldLimit = 150;
constexpr int32_t kAdaptationLimit = 1'000'000;

// The positions between which codecs cut: those of 10 and 19 kHz.
struct CutoffRange {
  explicit CutoffRange(int32_t sampleRate) {
    const float binHz = Narrow(sampleRate * (1.0 / kRestoraFrameSize));
    lo = TruncateToInt(10000 / binHz);
    hi = TruncateToInt(19000 / binHz);
  }

  int32_t lo, hi;
};

struct Cliff {
  bool found = false;
  bool silent = true;  // Nothing audible lies above it.
  int candidate = 0;
  int offset = 10;  // From the cutoff to where the level above it is read.
};

float TrackLowLevel(RestoraHarmonicState& state, const PositionArray& re) {
  double sum = 0;
  for (int k = 2; k <= 29; k += 3) sum += std::fabs(re[k]);
  state.extLowLevel = Narrow(0.2 * state.extLowLevel + 0.8 * Narrow(sum));
  return state.extLowLevel * 100;
}

// The highest place with five times as much envelope below it as above it.
Cliff FindCliff(const PositionArray& envelope, const PositionArray& average, int lo) {
  Cliff cliff;
  for (int j = kScanStart; j > lo && j >= kScanWindow && !cliff.found; --j) {
    if (!(average[j] > 2 * envelope[j + 30])) continue;

    const float* above = &envelope[j + 11];
    const auto isAudible = [](float power) { return power > 0.00064f; };
    if (std::any_of(above, above + kScanWindow, isAudible)) cliff.silent = false;

    if (VecSum(&envelope[j - kScanWindow], kScanWindow) * 0.2 > VecSum(above, kScanWindow)) {
      const bool steep = average[j - 20] > 30.0 * average[j + 10];
      cliff.found = true;
      cliff.candidate = steep ? j - 20 : j - 10;
      cliff.offset = steep ? 30 : 10;
    }
  }
  return cliff;
}

// Without a cliff the value drifts off toward 4700, from where it takes several calls to return.
int SmoothCutoff(RestoraHarmonicState& state, const Cliff& cliff) {
  float& smoothed = state.extSmoothedCutoff;
  smoothed = Narrow(cliff.found ? 0.5 * cliff.candidate + 0.5 * smoothed : 0.8 * smoothed + 940);
  return smoothed < kLowestCutoff || smoothed > kNoCutoff ? kNoCutoff : static_cast<int>(smoothed);
}

float SmoothStepDb(float previous, float powerBelow, float powerAbove) {
  const float step =
      Narrow(20 * std::log10(Widen(powerBelow)) - 20 * std::log10(Widen(powerAbove)));
  return Narrow(0.05 * step + 0.95 * previous);
}

void CountDetection(RestoraHarmonicState& state, bool clear, bool matching) {
  const auto count = [](int32_t& hold, bool up) { hold = up ? hold + 1 : std::max(hold - 1, 0); };
  count(state.extDetectHold, clear);
  if (!clear) count(state.extMatchHold, matching);
}

// Whether a cutoff has been seen often enough. One that came with a clearly larger step is held on
// to, and replaces `cutoff`.
bool IsConvinced(RestoraHarmonicState& state, Cliff& cliff, int& cutoff, float stepDb) {
  if (state.extDetectHold > kDetectHoldLimit) {
    state.extDetectHold = kDetectHoldLimit;
    float& best = state.extBestLevelDiff;
    if (stepDb > best || best * 0.05f > best - stepDb) {
      best = stepDb;
      state.extHeldCutoffBin = cutoff;
    }
    cutoff = state.extHeldCutoffBin;
    return true;
  }
  if (state.extMatchHold > kMatchHoldLimit) {
    state.extMatchHold = kMatchHoldLimit;
    cliff.silent = true;
    return true;
  }
  return false;
}

// Climbs to a ceiling that is higher the more of the spectrum is missing, and hovers there.
float NextStrength(float adapted, float strength, int cutoff) {
  const float missing = std::clamp(static_cast<float>(kPositionCount - cutoff) / 250, 0.01f, 1.0f);
  const float mix = Narrow(std::fabs(Widen(adapted) - strength) * Widen(0.01f));
  const float raised = (missing + missing + strength) * (1 - mix) + mix * adapted;
  return raised > 100 * missing ? 0.01f * missing + 0.99f * adapted : raised;
}

// The envelope falls from k / 2 to k; the harmonic at 2k continues that slope.
float HarmonicAmplitude(const PositionArray& envelope, int k) {
  const float near = VecSum(&envelope[k - 5], 10);
  const float half = VecSum(&envelope[k / 2 - 5], 10);
  return std::min(1.0f, Narrow(near / (half + kTinyWide)));
}

float Phase(float re, float im) {
  const float angle = Narrow(std::atan(im / (re + kTinyWide)));
  if (re < 0) return Narrow(angle + 3.1415926);
  return im < 0 ? Narrow(angle + 6.2831852) : angle;
}

// How far from position k its peak really lies.
float PeakOffset(const HarmonicOperands& o, int k) {
  const auto power = [&](int i) { return o.re[i] * o.re[i] + o.im[i] * o.im[i]; };
  return (power(k + 1) - power(k - 1)) / (power(k) + power(k - 1) + power(k + 1));
}

// A partial at twice the peak's frequency and phase, with the main lobe that the window would give
// it: three positions of alternating sign.
void AddHarmonic(const HarmonicOperands& o, int k) {
  const float offset = PeakOffset(o, k);
  const float position = 2 * (static_cast<float>(k) + offset);
  const int centre = static_cast<int>(position + 0.5f);
  const float fraction = position - static_cast<float>(centre);

  const float amplitude =
      (std::fabs(offset) >= 0.25f ? -1.0f : 1.0f) * HarmonicAmplitude(o.powerEnvelope, k);
  const double phase = 2 * Phase(o.re[k], o.im[k]);
  const float re = Narrow(std::cos(phase) * amplitude);
  const float im = Narrow(std::sin(phase) * amplitude);
  const float magnitude = std::sqrt(o.fullPower[k]);

  const float centreWeight = std::max(0.0f, 1 - 0.667f * (fraction * fraction)) * magnitude;
  o.stageRe[centre] = -(re * centreWeight);
  o.stageIm[centre] = -(im * centreWeight);

  const float sideShare = std::fabs(Percent(o.shapeAmount) - 1);
  for (const int side : {-1, +1}) {
    const double distance = Widen(fraction) - side;
    const float weight = std::max(0.0f, Narrow(1 - 0.667 * (distance * distance))) * magnitude;
    o.stageRe[centre + side] += re * weight * sideShare;
    o.stageIm[centre + side] += im * weight * sideShare;
  }
}

// Echoes the peaks whose octave lands above the cutoff. Returns the cutoff that it worked with.
int Synthesize(const HarmonicOperands& o, int cutoff) {
  const int end = std::min(cutoff, kPeakEnd);
  cutoff = std::max(cutoff, kLowestSynthesisCutoff);
  const PositionArray& power = o.fullPower;
  for (int k = (cutoff - 5) / 2; k < end; ++k) {
    if (power[k] > power[k - 1] && power[k] > power[k + 1]) AddHarmonic(o, k);
  }
  return cutoff;
}

void Forget(RestoraHarmonicState& state, const HarmonicOperands& o) {
  state = {.extSmoothedCutoff = 400000};
  o.strength = 0;
  o.levelDiff = 0;
}

}  // namespace

int32_t RestoraHarmonicExtension(RestoraHarmonicState& state, const HarmonicOperands& operands) {
  const HarmonicOperands& o = operands;
  state.extFrameCount = std::min(state.extFrameCount + 1, kAdaptationLimit);

  const CutoffRange range(o.sampleRate);
  const float level = TrackLowLevel(state, o.re);
  Cliff cliff;
  if (level > kSilentLevel) cliff = FindCliff(o.powerEnvelope, o.envelopeAverage, range.lo);
  int cutoff = SmoothCutoff(state, cliff);
  o.levelDiff =
      SmoothStepDb(o.levelDiff, o.powerEnvelope[cutoff], o.powerEnvelope[cutoff + cliff.offset]);

  const bool clear = cutoff > range.lo && cutoff < range.hi && level > kLoudLevel && cliff.found &&
                     cliff.silent && o.levelDiff > 2;
  const bool matching = o.levelDiff > 20 && static_cast<float>(cutoff) == o.prevCutoffBin;
  CountDetection(state, clear, matching);
  const bool convinced = IsConvinced(state, cliff, cutoff, o.levelDiff);
  o.prevCutoffBin = static_cast<float>(cutoff);

  const bool automatic = o.autoStrength != 0;
  if (!automatic) o.strength = 0;
  if (o.strength == 100 && state.extAdaptStrength < 98) o.strength = state.extAdaptStrength;

  o.stageRe.fill(0);
  o.stageIm.fill(0);
  if ((convinced || !automatic) && cliff.found && cliff.silent) {
    if (state.extFrameCount < kAdaptationLimit) {
      o.strength = state.extAdaptStrength =
          NextStrength(state.extAdaptStrength, o.strength, cutoff);
    }
    return Synthesize(o, cutoff);
  }
  if (level < kSilentLevel) Forget(state, o);
  return cutoff;
}

}  // namespace quorel
