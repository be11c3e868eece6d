#include "apo/host/com_module.h"

#include <oleauto.h>

#include "apo/host/com_object.h"
#include "apo/host/guards.h"
#include "apo/host/guid.h"
#include "apo/host/registry_key.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // The linker's name for the start of this module.

namespace quorel {
namespace {

// So that what is registered does not depend on who registers it.
class ScopedSystemLocale {
 public:
  ScopedSystemLocale() { SetThreadLocale(LOCALE_SYSTEM_DEFAULT); }
  ~ScopedSystemLocale() { SetThreadLocale(previous); }

  ScopedSystemLocale(const ScopedSystemLocale&) = delete;
  ScopedSystemLocale& operator=(const ScopedSystemLocale&) = delete;

 private:
  const LCID previous = GetThreadLocale();
};

HRESULT GetModulePath(std::wstring& path) {
  constexpr DWORD kLongestPath = 32768;
  path.resize(kLongestPath);
  path.resize(
      GetModuleFileNameW(reinterpret_cast<HMODULE>(&__ImageBase), path.data(), kLongestPath));
  return path.empty() ? HRESULT_FROM_WIN32(GetLastError()) : S_OK;
}

std::wstring ClassKeyOf(const ObjectMapEntry& entry) { return L"CLSID\\" + GuidText(entry.clsid); }

HRESULT RegisterClassKeys(const ObjectMapEntry& entry, const std::wstring& modulePath) {
  const std::wstring key = ClassKeyOf(entry);
  const HRESULT status = ReplaceClassesKey(key, {{L"", entry.description}});
  if (FAILED(status)) return status;
  return WriteClassesKey(key + L"\\InprocServer32",
                         {{L"", modulePath}, {L"ThreadingModel", L"Both"}});
}

// Calls use(library, modulePath).
template <class Use>
HRESULT WithTypeLibrary(Use use) {
  std::wstring path;
  CComPtr<ITypeLib> library;
  HRESULT status = GetModulePath(path);
  if (SUCCEEDED(status)) status = LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Receive());
  return FAILED(status) ? status : use(*library, path);
}

HRESULT RegisterTypeLibrary(ITypeLib& library, std::wstring& modulePath) {
  return RegisterTypeLib(&library, modulePath.data(), nullptr);
}

HRESULT UnregisterTypeLibrary(ITypeLib& library, std::wstring& /*modulePath*/) {
  TLIBATTR* attributes = nullptr;
  HRESULT status = library.GetLibAttr(&attributes);
  if (FAILED(status)) return status;
  status = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                             attributes->lcid, attributes->syskind);
  library.ReleaseTLibAttr(attributes);
  return status;
}

}  // namespace

HRESULT ClassFactory::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  const bool known = iid == IID_IUnknown || iid == IID_IClassFactory;
  *result = known ? static_cast<IClassFactory*>(this) : nullptr;
  return known ? S_OK : E_NOINTERFACE;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** result) {
  return create(outer, iid, result);
}

HRESULT ClassFactory::LockServer(BOOL lock) {
  if (lock) {
    LockModule();
  } else {
    UnlockModule();
  }
  return S_OK;
}

HRESULT ComDllModule::GetClassObject(REFCLSID clsid, REFIID iid, void** result) const {
  if (!result) return E_POINTER;
  for (ObjectMapEntry& entry : objectMap) {
    if (entry.clsid == clsid) return entry.factory.QueryInterface(iid, result);
  }
  *result = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT ComDllModule::RegisterServer() const {
  const ScopedSystemLocale locale;
  std::wstring path;
  HRESULT status = GetModulePath(path);
  if (SUCCEEDED(status)) status = RegisterAppId();
  for (const ObjectMapEntry& entry : objectMap) {
    if (SUCCEEDED(status)) status = RegisterClassKeys(entry, path);
  }
  return FAILED(status) ? status : WithTypeLibrary(RegisterTypeLibrary);
}

HRESULT ComDllModule::UnregisterServer() const {
  for (const ObjectMapEntry& entry : objectMap) {
    const HRESULT status = DeleteClassesKey(ClassKeyOf(entry));
    if (IsRealFailure(status)) return status;
  }
  return WithTypeLibrary(UnregisterTypeLibrary);
}

HRESULT ComDllModule::RegisterAppId() const {
  const std::wstring parent = L"AppID\\";
  const HRESULT status = WriteClassesKey(parent + GuidText(appId), {{L"", appName}});
  if (FAILED(status)) return status;
  return WriteClassesKey(parent + appName + L".DLL", {{L"AppID", GuidText(appId)}});
}

}  // namespace quorel
