#include "restoration/transient.h"

#include <algorithm>

#include "restoration/vector_ops.h"

namespace quorel {
namespace {

constexpr int kTransientFrameVotes = 15;
constexpr int kBoostedBins = 5;
constexpr int kPassedBins = 6;
constexpr int kFirstTrebleBin = 141;

struct Detection {
  int votes = 0;          // Bins that rose, less those that stand out but did not.
  float latestRatio = 0;  // The rise of the highest bin that stands out.
};

Detection MarkRisingBins(const TransientOperands& o) {
  Detection detection;
  o.flags.fill(0);
  for (int k = 0; k < kBinCount && static_cast<float>(k) <= o.cutoffBin; ++k) {
    if (!(o.power[k] > 500.0 * o.floor[k])) continue;

    // In the first frames the history is still zero. The infinity is just a very sudden rise.
    detection.latestRatio = o.power[k] / (o.pastMagnitude[k] * o.pastMagnitude[k]);
    const bool rose = detection.latestRatio > 4;
    detection.votes += rose ? 1 : -1;
    if (rose) o.flags[k] = o.flags[std::min(k + 1, kBinCount - 1)] = 1;
  }
  return detection;
}

// Grows from nothing at a ratio of 4 to the full boost at 10.
float OnsetBoost(float ratio, float fullBoost) {
  return std::max(0.0f, ratio < 10 ? (ratio - 10 + 6) * (fullBoost / 6) : fullBoost);
}

float DecayedBoost(float boost) {
  const float decayed = Narrow(boost * 0.9);
  return decayed < 0.001f ? 0 : decayed;
}

BinArray MarkedBinGains(float level, const BinArray& flags) {
  BinArray gains;
  gains.fill(level);
  gains[0] = gains[1] = Narrow(level * 1.2);
  VecFill(Narrow(level * 1.4), &gains[kFirstTrebleBin], kBinCount - kFirstTrebleBin);
  VecMulInPlace(flags, gains, kBinCount);
  return gains;
}

}  // namespace

void RestoraTransientDetect(const TransientOperands& operands) {
  const TransientOperands& o = operands;
  const Detection detection = MarkRisingBins(o);
  const bool transientFrame = detection.votes > kTransientFrameVotes;
  o.lowBinBoost = transientFrame ? OnsetBoost(detection.latestRatio, o.transientBoost)
                                 : DecayedBoost(o.lowBinBoost);

  const float level = Percent(o.transientLevelPercent, o.strength);
  const BinArray gains = MarkedBinGains(level, o.flags);
  const auto addPath = [&](const PositionArray& in, PositionArray& stage, PositionArray& out) {
    if (transientFrame) {
      VecCopy(in, stage, kBinCount);
    } else {
      VecFill(0, stage, kBinCount);
    }
    VecScaleAddInPlace(o.lowBinBoost, in, stage, kBoostedBins);
    for (int k = 0; k < kPassedBins; ++k) {
      out[k] += o.lowBinPass * in[k] * o.pathLevel * o.strength * level;
    }
    VecMulAddInPlace(gains, stage, out, kBinCount);
  };
  addPath(o.re, o.stageRe, o.outRe);
  addPath(o.im, o.stageIm, o.outIm);
}

}  // namespace quorel
