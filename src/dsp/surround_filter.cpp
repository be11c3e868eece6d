/*
 * Widens stereo by splitting it into mid and side, amplifying and filtering the sides, and adding
 * the parts back into left and right. Two parallel paths with their own gains share each vector:
 * their sides sit in lanes 0 and 1, and the first path's mid later takes lane 2.
 * SurroundApplyPreset has to come before processing, because it loads the gains, the rate and the
 * high-pass designs. The histories in the stage carry over between runs and calls, so the way
 * audio is cut into blocks does not restart the filters.
 */
#include "dsp/surround_filter.h"

#include <algorithm>
#include <span>

#include "dsp/biquad_design.h"
#include "dsp/numeric.h"

namespace quorel {
namespace {

using Gains = SurroundFilterStage::Gains;

// The order matters: a rate's position here is also its index in sideHighpass.
constexpr std::array kDesignRates{48000, 44100, 32000};
constexpr float kHighpassQ = 0.707f;

constexpr float kInputGain = 0.066834391756861458f;  // -23.5 dB
constexpr double kSideGain = 3.1622776601683795;     // +10 dB, applied in double.
constexpr float kOutputGain = 10;                    // +20 dB

float GainOf(float db) { return PowerOfTen(db / 20); }

const DualBiquad<float>& HighpassInUse(const SurroundFilterStage& stage) {
  const auto* rate = std::ranges::find(kDesignRates, stage.sampleRate);
  // A rate that is not in the list uses the design for 48000.
  return stage.sideHighpass[rate == kDesignRates.end() ? 0 : rate - kDesignRates.begin()];
}

DualBiquad<Lanes> InLanes(const DualBiquad<float>& side1, const DualBiquad<float>& side2,
                          const DualBiquad<float>& mid) {
  const auto section = [&](int k) -> BasicBiquadCoefficients<Lanes> {
    const BiquadCoefficients &a = side1[k], &b = side2[k], &c = mid[k];
    return {Lanes{a.b0, b.b0, c.b0}, Lanes{a.b1, b.b1, c.b1}, Lanes{a.b2, b.b2, c.b2},
            Lanes{a.c1, b.c1, c.c1}, Lanes{a.c2, b.c2, c.c2}};
  };
  return {section(0), section(1)};
}

// Each step goes over a whole run before the next begins. A frame's way through all of them is too
// long for the processor to overlap with the next frame's, and one step's state fits its registers.
constexpr int kRunFrames = 64;

void Filter(std::span<Lanes> run, const DualBiquad<Lanes>& sections,
            DualBiquadHistory<Lanes>& history) {
  DualBiquadHistory<Lanes> local = history;
  for (Lanes& x : run) x = DualBiquadSample(x, sections, local);
  history = local;
}

void SplitMidSide(const float* inLeft, const float* inRight, float path2Gain, std::span<Lanes> mids,
                  std::span<Lanes> sides) {
  // Lanes 2 and 3 of the gains are zero, so the high-pass has nothing to work on there until
  // AmplifySides fills them.
  const Lanes pathGains = Pair(1.0f, path2Gain);
  for (size_t f = 0; f < mids.size(); ++f) {
    const Lanes left = pathGains * (kInputGain * inLeft[f]);
    const Lanes right = pathGains * (kInputGain * inRight[f]);
    // Sum and difference are not halved: 1 on both channels gives a first-path mid of about 0.134
    // and a side of 0.
    mids[f] = right + left;
    sides[f] = left - right;
  }
}

// The first path's mid joins the two sides, to be shaped along with them.
void AmplifySides(std::span<Lanes> paths, std::span<const Lanes> mids, const Gains& gains) {
  const Lanes sideGains = Pair(gains.level, gains.path2Side);
  for (size_t f = 0; f < paths.size(); ++f) {
    // The second path's mid lands in lane 3, where the shaping coefficients are zero and erase it.
    // Remix therefore takes that mid from `mids`, unfiltered.
    paths[f] = JoinPairs(sideGains * Narrow(Widen(paths[f]) * kSideGain), mids[f]);
  }
}

void Remix(std::span<const Lanes> paths, std::span<const Lanes> mids, Gains gains, float* outLeft,
           float* outRight) {
  for (size_t f = 0; f < paths.size(); ++f) {
    const float side1 = paths[f][0], side2 = paths[f][1], mid1 = paths[f][2], mid2 = mids[f][1];
    outLeft[f] = ((side2 + mid2) * gains.path2Mix + (side1 + mid1)) * kOutputGain * gains.output;
    outRight[f] = ((mid2 - side2) * gains.path2Mix + (mid1 - side1)) * kOutputGain * gains.output;
  }
}

}  // namespace

// Touches neither histories nor filter designs, so it can change gains between blocks without a
// restart. A new cutoff needs SurroundDesignSideHighpass as well.
void SurroundStageLoadPreset(const SurroundTuning& preset, SurroundFilterStage& stage) {
  stage.preset = preset;
  stage.gains = {GainOf(preset.levelDb), GainOf(preset.path2InputGainDb),
                 GainOf(preset.path2SideGainDb), GainOf(preset.path2MixGainDb),
                 GainOf(preset.outputGainDb)};
}

void SurroundDesignSideHighpass(SurroundFilterStage& stage) {
  stage.highpassHistory = {};
  stage.shapingHistory = {};
  for (size_t i = 0; i < kDesignRates.size(); ++i) {
    auto& [first, second] = stage.sideHighpass[i];
    HighpassDesign(stage.preset.cutoffHz, kHighpassQ, static_cast<float>(kDesignRates[i]), first);
    // Two equal second-order sections in series make a fourth-order high-pass.
    second = first;
  }
}

void SurroundApplyPreset(const SurroundTuning& preset, float sampleRate,
                         SurroundFilterStage& stage) {
  // Must come first, since the design below reads the cutoff from stage.preset.
  SurroundStageLoadPreset(preset, stage);
  stage.sampleRate = TruncateToInt(sampleRate);
  SurroundDesignSideHighpass(stage);
}

void SurroundFilterProcess(ConstPlanar in, Planar out, int frames, SurroundFilterStage& stage) {
  if (stage.preset.passThrough != 0) return CopyPlanar(in, out, frames, 2);

  const DualBiquad<Lanes> highpass = InLanes(HighpassInUse(stage), HighpassInUse(stage), {});
  const DualBiquad<Lanes> shaping = InLanes(SurroundTableA, SurroundTableB, SurroundTableC);
  std::array<Lanes, kRunFrames> midBuffer, pathBuffer;
  for (int done = 0; done < frames;) {
    // For example, 150 frames are done as runs of 64, 64 and 22.
    const int n = std::min(frames - done, kRunFrames);
    const auto mids = std::span(midBuffer).first(n);
    const auto paths = std::span(pathBuffer).first(n);
    // Reads the whole run before Remix writes it, which is what lets `out` be `in`.
    SplitMidSide(in[0] + done, in[1] + done, stage.gains.path2Input, mids, paths);
    Filter(paths, highpass, stage.highpassHistory);
    AmplifySides(paths, mids, stage.gains);
    Filter(paths, shaping, stage.shapingHistory);
    Remix(paths, mids, stage.gains, out[0] + done, out[1] + done);
    done += n;
  }
}

}  // namespace quorel
