/*
 * Scales both channels' spectra by their tail fractions, and mixes the resulting tails into the
 * masked spectra. The difference between the tails is tracked before the gains are worked out, so
 * the gains already reflect the current frame.
 */
#include "restoration/tail_path.h"

#include <algorithm>

#include "restoration/vector_ops.h"

namespace quorel {
namespace {

constexpr int kBassBins = 12;
constexpr int kFirstTrebleBin = 140;

// The other channel's tail, as a share of the channel's own gain.
constexpr float kNarrowCross = -0.0025f;
constexpr float kWideCross = -0.5f;

struct TailGains {
  BinArray own;
  BinArray cross;
};

Stereo<BinArray> TailOf(const Stereo<PositionArray>& spectrum, const Stereo<BinArray>& fraction) {
  Stereo<BinArray> tail;
  for (int c = 0; c < 2; ++c) VecMul(fraction[c], spectrum[c], tail[c], kBinCount);
  return tail;
}

void TrackDifference(BinArray& mask, const BinArray& difference) {
  // From near 0, a steady difference of 1 takes 14 calls to pass the 0.5 at which a bin counts as
  // wide.
  for (int k = 0; k < kBinCount; ++k) mask[k] = 0.95f * mask[k] + 0.05f * Clamp01(difference[k]);
}

TailGains GainsOf(const RestoraSpectralState& state, const PathFactors& factors) {
  const float level = Percent(state.params.tailLevelPercent, factors.strength);
  TailGains gains;
  auto& [own, cross] = gains;
  own.fill(level);
  VecFill(Narrow(0.66 * level), own, kBassBins);
  VecFill(Narrow((3.4 - 2 * factors.shape) * level), &own[kFirstTrebleBin],
          kBinCount - kFirstTrebleBin);

  for (int k = 0; k < kBinCount; ++k) {
    const bool wide = state.differenceMask[k] > 0.5f;
    own[k] = wide ? Narrow(own[k] * 1.4) : own[k];
    cross[k] = wide ? kWideCross : kNarrowCross;
  }
  // In a wide bin 0 this all but cancels the 1.4 above; the cross gain is narrow there whatever
  // the mask says.
  own[0] = Narrow(own[0] * 0.714);
  cross[0] = kNarrowCross;

  VecScaleInPlace(std::max(0.5f, state.levelFactor[1] * state.levelFactor[0]), own, kBinCount);
  // `cross` holds shares until here, so this must follow the last change to `own`. A wide bin with
  // an own gain of 1.4 gets -0.7.
  VecMulInPlace(own, cross, kBinCount);
  return gains;
}

// The cross gains are negative, so part of the other channel's tail is subtracted, which weakens
// what the two have in common.
void AddTails(const Stereo<BinArray>& tail, const TailGains& gains, Stereo<PositionArray>& out) {
  for (int c = 0; c < 2; ++c) {
    VecMulAddInPlace(tail[c], gains.own, out[c], kBinCount);
    VecMulAddInPlace(tail[1 - c], gains.cross, out[c], kBinCount);
  }
}

}  // namespace

void AddTailPath(RestoraSpectralState& state, const PathFactors& factors) {
  const Stereo<BinArray> tailRe = TailOf(state.spectrumRe, state.tailFraction);
  const Stereo<BinArray> tailIm = TailOf(state.spectrumIm, state.tailFraction);
  TrackDifference(state.differenceMask, ChannelDifference(tailRe, tailIm));

  const TailGains gains = GainsOf(state, factors);
  AddTails(tailRe, gains, state.maskedRe);
  AddTails(tailIm, gains, state.maskedIm);
}

}  // namespace quorel
