// What each class tells the audio engine about itself. Filled when the module loads.
#pragma once

#include "apo/host/apo_interfaces.h"

namespace quorel {

extern const APO_REG_PROPERTIES CaptureApoRegistrationProperties;
extern const APO_REG_PROPERTIES RenderApoRegistrationProperties;

}  // namespace quorel
