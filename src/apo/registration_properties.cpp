#include "apo/registration_properties.h"

#include <algorithm>

#include "apo/copyright.h"
#include "apo/host/rt_sections.h"
#include "apo/identifiers.h"

namespace quorel {
namespace {

template <size_t N>
APO_REG_PROPERTIES PropertiesOf(const CLSID& clsid, const wchar_t (&name)[N], const IID& own) {
  APO_REG_PROPERTIES properties{.clsid = clsid,
                                .Flags = APO_FLAG_SAMPLESPERFRAME_MUST_MATCH |
                                         APO_FLAG_FRAMESPERSECOND_MUST_MATCH |
                                         APO_FLAG_BITSPERSAMPLE_MUST_MATCH,
                                .szFriendlyName = {},
                                .szCopyrightInfo = {L"" QUOREL_COPYRIGHT},
                                .u32MajorVersion = 1,
                                .u32MinorVersion = 0,
                                .u32MinInputConnections = 1,
                                .u32MaxInputConnections = 1,
                                .u32MinOutputConnections = 1,
                                .u32MaxOutputConnections = 1,
                                .u32MaxInstances = 0xFFFFFFFF,
                                .u32NumAPOInterfaces = 1,
                                .iidAPOInterfaceList = {own}};
  static_assert(sizeof name <= sizeof properties.szFriendlyName);
  std::ranges::copy(name, properties.szFriendlyName);
  return properties;
}

}  // namespace

QUOREL_RT_DATA const APO_REG_PROPERTIES CaptureApoRegistrationProperties =
    PropertiesOf(CLSID_QuorelDspMicAPOMFX, L"QuorelDspMicAPOMFX", IID_IQuorelDspMicAPOMFX);

QUOREL_RT_DATA const APO_REG_PROPERTIES RenderApoRegistrationProperties =
    PropertiesOf(CLSID_QuorelDspSpkAPOMFX, L"QuorelDspSpkAPOMFX", IID_IQuorelDspSpkAPOMFX);

}  // namespace quorel
