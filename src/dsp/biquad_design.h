// Designers that turn a frequency, a gain and a Q into biquad coefficients.
//
// They check nothing. Callers keep 0 < f0 < sampleRate / 2, and q > 0 where the type uses it.
#pragma once

#include <cstdint>

#include "dsp/biquad.h"

namespace quorel {

// The codes are stored in effect configurations. Any other value designs a pass-through section.
enum class BiquadFilterType : int32_t {
  PassThrough = 0,
  Highpass1 = 1,
  Highpass2 = 2,
  Lowpass1 = 5,
  Lowpass2 = 6,
  Allpass1 = 9,
  Allpass2 = 10,
  Peaking = 11,
  HighShelf1 = 12,
  LowShelf1 = 13,
  Bandpass = 14,
  Gain = 15,
  HighShelf2 = 16,
  LowShelf2 = 17,
  Notch = 40,
};

void BiquadDesign(float f0, float gainDb, float q, BiquadFilterType type, float sampleRate,
                  BiquadCoefficients& out);

void HighpassDesign(float f0, float q, float sampleRate, BiquadCoefficients& out);

// The double-precision designer has a numbering of its own.
enum class BiquadDoubleType : int32_t {
  Highpass = 2,
  Lowpass = 6,
  Allpass = 10,
  Peaking = 11,
  Bandpass = 14,
  HighShelf = 16,
  LowShelf = 17,
  Notch = 60,
};

void BiquadDesignDouble(float f0, float gainDb, float q, BiquadDoubleType type, float sampleRate,
                        BiquadCoefficients& out);

// The digit is the order. Any other value designs two pass-through sections.
enum class CrossoverType : int32_t {
  Highpass1 = 1,
  Lowpass1 = 5,
  HighpassButterworth2 = 19,
  HighpassBessel2 = 20,
  HighpassLinkwitzRiley2 = 21,
  HighpassButterworth3 = 22,
  HighpassBessel3 = 23,
  HighpassButterworth4 = 24,
  HighpassBessel4 = 25,
  HighpassLinkwitzRiley4 = 26,
  LowpassButterworth2 = 27,
  LowpassBessel2 = 28,
  LowpassLinkwitzRiley2 = 29,
  LowpassButterworth3 = 30,
  LowpassBessel3 = 31,
  LowpassButterworth4 = 32,
  LowpassBessel4 = 33,
  LowpassLinkwitzRiley4 = 34,
};

void CrossoverDesign(float f0, CrossoverType type, float sampleRate, DualBiquad<float>& out);

}  // namespace quorel
