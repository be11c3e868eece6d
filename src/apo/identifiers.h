// The module's own identifiers. Installed systems know it by these, so they never change.
#pragma once

#include "apo/host/apo_interfaces.h"

namespace quorel {

inline constexpr CLSID CLSID_QuorelDspMicAPOMFX = MakeGuid("D8B6E774-C984-47C9-807A-619D45ABFDA1");
inline constexpr CLSID CLSID_QuorelDspSpkAPOMFX = MakeGuid("32AFE15F-C4C0-4AE1-B7C5-2D2406CA7336");
inline constexpr GUID APPID_QuorelDspAPODll = MakeGuid("98D65DDD-B0DF-46B7-873F-644CCE646C42");
inline constexpr GUID LIBID_QuorelDspAPODlllib = MakeGuid("E7E632AC-88B4-4AD4-8D2E-B529A1C7B047");

// The endpoint property that switches the effects on: a VT_UI4 that is not 0.
inline constexpr PROPERTYKEY EffectsEnablePropertyKey{
    MakeGuid("1869B5BA-7605-4535-AF2C-EAEC366ACB05"), 0};

// Each class has an interface of its own, which serves only to name it. Defined in identifiers.cpp,
// to be placed in RT_CONST.
extern const IID IID_IQuorelDspMicAPOMFX;
struct IQuorelDspMicAPOMFX : IUnknown {};

extern const IID IID_IQuorelDspSpkAPOMFX;
struct IQuorelDspSpkAPOMFX : IUnknown {};

}  // namespace quorel
