#include "dsp/eq.h"

#include <algorithm>
#include <memory>
#include <new>

#include "dsp/numeric.h"

namespace quorel {
namespace {

// True if both poles lie inside the unit circle; false for NaN.
bool IsStable(const BiquadCoefficients& section) {
  return std::fabs(section.c2) < 1 && std::fabs(section.c1) < 1.0 - section.c2;
}

// One tuning serves every sample rate, so a band may lie at or above half of it, where its design
// is meaningless and usually unstable. Half a hertz below, rounding can still put a pole on the
// unit circle. The same check drops very low bands at the highest rates: up to some 20 Hz at
// 384000 Hz, far below any band of the built-in tuning.
BiquadCoefficients DesignBand(const EqBand& band, float sampleRate) {
  const auto type = static_cast<BiquadFilterType>(TruncateToInt(band.type));
  const bool hasFrequency = type != BiquadFilterType::Gain;
  if (hasFrequency && band.frequencyHz >= sampleRate / 2) return kPassThroughSection;

  BiquadCoefficients section;
  BiquadDesign(band.frequencyHz, band.gainDb, band.q, type, sampleRate, section);
  return IsStable(section) ? section : kPassThroughSection;
}

void Redesign(EqEngine& eq) {
  std::ranges::transform(eq.bands, eq.coefficients.begin(), [&](const EqBand& band) {
    return DesignBand(band, static_cast<float>(eq.sampleRate));
  });
  for (StereoCascade& cascade : eq.cascades) cascade.SetSections(eq.coefficients);
  eq.dirty = false;
}

}  // namespace

EqEngine* EqCreate(const EqEngineConfig& config) {
  std::unique_ptr<EqEngine> eq(new (std::nothrow) EqEngine);
  if (!eq) return nullptr;

  const int bandCount = std::max(0, TruncateToInt(config.bandCount));
  eq->bands.resize(bandCount);
  eq->coefficients.resize(bandCount, kPassThroughSection);
  for (int c = 0; c < config.channels; c += 2) eq->cascades.emplace_back(bandCount);
  eq->channels = config.channels;
  eq->sampleRate = config.sampleRate;
  return eq.release();
}

void EqDestroy(EqEngine* eq) { delete eq; }

void EqSetBands(const float* params, EqEngine& eq) {
  if (params) {
    for (EqBand& band : eq.bands) {
      band = {params[0], params[1], params[2], params[3]};
      params += 4;
    }
    eq.dirty = true;
  }
  for (StereoCascade& cascade : eq.cascades) cascade.ClearHistory();
}

void EqProcess(ConstPlanar in, Planar out, int frames, EqEngine& eq) {
  if (eq.dirty) Redesign(eq);
  for (int left = 0; left < eq.channels; left += 2) {
    const int right = std::min(left + 1, eq.channels - 1);  // An odd channel pairs with itself.
    const std::array from{in[left], in[right]};
    const std::array to{out[left], out[right]};
    eq.cascades[left / 2].Process(from.data(), to.data(), frames);
  }
}

}  // namespace quorel
