/*
 * Records a requested bypass and applies it at once or when the stepped fade reaches silence.
 */
#include "dsp/bypass_fade.h"

namespace quorel {

void BypassFade::RequestBypass(int32_t request) {
  targetBypass = (request & kBypassOn) != 0;
  if (request & kBypassFaded) {
    // A fade of 0.2 s gives -10 per second: 0.1 s down, 0.1 s back.
    fadeSlope = -(2 / fadeTimeSec);
  } else {
    currentBypass = targetBypass;
  }
}

void BypassFade::SetFadeTimeMs(int32_t milliseconds) {
  fadeTimeSec = static_cast<float>(milliseconds) / 1000;
}

bool BypassFade::StepAndSwitch(int sampleRate) {
  if (!Step(sampleRate)) return false;
  currentBypass = targetBypass;
  return true;
}

}  // namespace quorel
