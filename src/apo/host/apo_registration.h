// The key by which the audio engine knows a class as an audio processing object.
#pragma once

#include "apo/host/apo_interfaces.h"

namespace quorel {

// Replaces the class's key. E_INVALIDARG if a text or the interface list overruns its field.
HRESULT RegisterAPO(const APO_REG_PROPERTIES& properties);

// A key that is not there is a failure too; see IsRealFailure.
HRESULT UnregisterAPO(REFCLSID clsid);

}  // namespace quorel
