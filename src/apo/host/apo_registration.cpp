/*
 * Writes and deletes the registry key that describes a class to the audio engine. RegisterAPO
 * checks the fixed-size fields first, then lists them as named values and replaces the key with
 * them. Both functions take the path from ApoKeyOf, so what one writes the other finds.
 */
#include "apo/host/apo_registration.h"

#include <algorithm>

#include "apo/host/registry_key.h"

namespace quorel {
namespace {

std::wstring ApoKeyOf(REFCLSID clsid) {
  return L"AudioEngine\\AudioProcessingObjects\\" + GuidText(clsid);
}

template <size_t N>
bool IsTerminated(const WCHAR (&text)[N]) {
  // A text that fills its whole array would, read as a C string, run on into the next field.
  return std::ranges::find(text, L'\0') != std::end(text);
}

}  // namespace

HRESULT RegisterAPO(const APO_REG_PROPERTIES& properties) {
  const APO_REG_PROPERTIES& p = properties;
  if (!IsTerminated(p.szFriendlyName) || !IsTerminated(p.szCopyrightInfo) ||
      p.u32NumAPOInterfaces > std::size(p.iidAPOInterfaceList)) {
    return E_INVALIDARG;
  }

  std::vector<RegistryValue> values{
      {L"FriendlyName", p.szFriendlyName},
      {L"Copyright", p.szCopyrightInfo},
      {L"MajorVersion", p.u32MajorVersion},
      {L"MinorVersion", p.u32MinorVersion},
      {L"Flags", p.Flags},
      {L"MinInputConnections", p.u32MinInputConnections},
      {L"MaxInputConnections", p.u32MaxInputConnections},
      {L"MinOutputConnections", p.u32MinOutputConnections},
      {L"MaxOutputConnections", p.u32MaxOutputConnections},
      {L"MaxInstances", p.u32MaxInstances},
      {L"NumAPOInterfaces", p.u32NumAPOInterfaces},
  };
  // Values are numbered from 0, so a class with one interface gets just APOInterface0. The check
  // above keeps the index inside the array.
  for (UINT32 i = 0; i < p.u32NumAPOInterfaces; ++i) {
    values.push_back({L"APOInterface" + std::to_wstring(i), GuidText(p.iidAPOInterfaceList[i])});
  }
  return ReplaceClassesKey(ApoKeyOf(p.clsid), values);
}

HRESULT UnregisterAPO(REFCLSID clsid) { return DeleteClassesKey(ApoKeyOf(clsid)); }

}  // namespace quorel
