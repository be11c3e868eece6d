// Restora's parameter block. Nothing sets it from outside: it always holds these values.
#pragma once

namespace quorel {

struct RestoraParams {
  float mode = 0;                 // Not read.
  float lowBinGain = 7;           // Tail-shape gain of the six lowest bins.
  float decayLimitScale = 0.02f;  // How fast the limit on the decay factor falls with frequency.
  float strengthPercent = 100;    // Scales every path. At 0 the audio passes unchanged.
  float coherenceBoostPercent = 80;
  float crossCancelPercent = 60;
  float pathLevelPercent = 100;
  float harmonicLevelPercent = 65;  // RestoraSpectralInit makes it 60.
  float dominanceBoostPercent = 80;
  float tailLevelPercent = 100;
  float transientLevelPercent = 50;
  float spreadPercent = 3.8f;  // RestoraSpectralInit makes it 3.9.
  float wetLevelPercent = 72;
  float maskBypass = 0;    // Above 0.5: the paths are computed, but not heard.
  float autoStrength = 1;  // Above 0.5: the strength follows the detected cutoff.
  float mixPercent = 100;
  float shapeAmount = 0;
  float transientBoost = 1.5f;
  float lowBinPass = 1;
  float param19 = 0;  // Not read.
};
static_assert(sizeof(RestoraParams) == 20 * sizeof(float));

}  // namespace quorel
