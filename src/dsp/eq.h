// A parametric equaliser: one biquad section for each band, run as a cascade on every channel.
//
// New bands take effect at the next block and restart the filters from silence; nothing is
// smoothed. One thread at a time.
#pragma once

#include <vector>

#include "dsp/biquad_design.h"
#include "dsp/planar.h"
#include "dsp/stereo_cascade.h"

namespace quorel {

struct EqEngineConfig {
  int channels = 0;
  int outChannels = 0;  // Not read.
  int sampleRate = 0;
  float bandCount = 0;  // Truncated.
};

// All floats, because bands travel in an effect configuration's parameter array. A band that is
// all zero passes the signal through, and so does one that the sample rate cannot carry.
struct EqBand {
  float frequencyHz = 0;
  float gainDb = 0;
  float q = 0;
  float type = 0;  // A BiquadFilterType, truncated.
};
static_assert(sizeof(EqBand) == 4 * sizeof(float));

struct EqEngine {
  std::vector<EqBand> bands;
  bool dirty = false;  // The bands have changed since `coefficients` was designed.
  std::vector<BiquadCoefficients> coefficients;
  std::vector<StereoCascade> cascades;  // One for each pair of channels, with their history.
  int channels = 0;
  int sampleRate = 0;
};

// A new engine passes audio through. Null if there is no memory for the record; its vectors throw.
EqEngine* EqCreate(const EqEngineConfig& config);
void EqDestroy(EqEngine* eq);

// Takes four floats for each band and clears the history. Null only clears the history.
void EqSetBands(const float* params, EqEngine& eq);

// May work in place. Allocates nothing.
void EqProcess(ConstPlanar in, Planar out, int frames, EqEngine& eq);

}  // namespace quorel
