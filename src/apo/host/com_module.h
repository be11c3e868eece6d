// An in-process COM server: its class factories and its entries in the registry.
#pragma once

#include <objbase.h>

#include <span>

namespace quorel {

// Lives as long as the module, so its references are not counted; only LockServer holds the module.
class ClassFactory final : public IClassFactory {
 public:
  using Creator = HRESULT (*)(IUnknown* outer, REFIID iid, void** result);

  constexpr ClassFactory(Creator create) : create(create) {}

  HRESULT QueryInterface(REFIID iid, void** result) override;
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** result) override;
  HRESULT LockServer(BOOL lock) override;

 private:
  Creator create;
};

struct ObjectMapEntry {
  const CLSID& clsid;
  const wchar_t* description;
  ClassFactory factory;
};

class ComDllModule {
 public:
  // The module carries its type library as resource TYPELIB 1.
  constexpr ComDllModule(std::span<ObjectMapEntry> objectMap, const GUID& appId,
                         const wchar_t* appName)
      : objectMap(objectMap), appId(appId), appName(appName) {}

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** result) const;

  // The AppID, the classes in the order of the map, the type library. It stops at the first failure
  // and undoes nothing.
  HRESULT RegisterServer() const;

  // The classes, then the type library; it stops at the first failure. The AppID stays.
  HRESULT UnregisterServer() const;

 private:
  HRESULT RegisterAppId() const;

  std::span<ObjectMapEntry> objectMap;
  const GUID& appId;
  const wchar_t* appName;
};

}  // namespace quorel
