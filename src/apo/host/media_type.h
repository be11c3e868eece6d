// Audio formats as the COM objects in which the host and an APO exchange them.
#pragma once

#include "apo/host/apo_interfaces.h"

namespace quorel {

inline constexpr GUID kFloatSubtype = MakeGuid("00000003-0000-0010-8000-00AA00389B71");

// Interleaved 32-bit float samples.
constexpr UNCOMPRESSEDAUDIOFORMAT FloatFormat(DWORD channels, FLOAT rate, DWORD channelMask = 0) {
  return {kFloatSubtype, channels, sizeof(float), 32, rate, channelMask};
}

HRESULT CreateMediaType(const UNCOMPRESSEDAUDIOFORMAT& format, IAudioMediaType** result);

// Fails with E_POINTER, APOERR_FORMAT_NOT_SUPPORTED if compressed, or the object's own error.
HRESULT ReadMediaType(IAudioMediaType* type, UNCOMPRESSEDAUDIOFORMAT& format);

}  // namespace quorel
