// The DLL under test, which lies beside the test program. It is registered before the first test
// and unregistered after the last, and every test must leave it free to unload.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "apo/host/media_type.h"
#include "apo/identifiers.h"
#include "host/apo_host.h"

namespace quorel::test {

HMODULE Dll();

template <class Function>
Function* Export(const char* nameOrOrdinal) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(Dll(), nameOrOrdinal)));
}

inline HRESULT CanUnloadNow() { return Export<HRESULT()>("DllCanUnloadNow")(); }
inline HRESULT RegisterDll() { return Export<HRESULT()>("DllRegisterServer")(); }
inline HRESULT UnregisterDll() { return Export<HRESULT()>("DllUnregisterServer")(); }

// The object at a relative address in the loaded image.
template <class T>
T* InImage(size_t address) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(Dll()) + address);
}

const IMAGE_NT_HEADERS& ImageHeaders();

// Up to and including the one whose Name is 0.
const IMAGE_IMPORT_DESCRIPTOR* ImageImports();

struct ApoClass {
  const char* name;
  const CLSID& clsid;
  const IID& ownInterface;

  std::wstring WideName() const { return {name, name + std::strlen(name)}; }
};

inline const ApoClass kSpeakerClass{"QuorelDspSpkAPOMFX", CLSID_QuorelDspSpkAPOMFX,
                                    IID_IQuorelDspSpkAPOMFX};
inline const ApoClass kMicrophoneClass{"QuorelDspMicAPOMFX", CLSID_QuorelDspMicAPOMFX,
                                       IID_IQuorelDspMicAPOMFX};

// For what holds of both classes. `host` has an object that is not yet initialised.
class EitherApo : public testing::TestWithParam<ApoClass> {
 protected:
  void SetUp() override { ASSERT_EQ(host.Create(GetParam().clsid), S_OK); }

  ApoHost host;
};

// A COM object on the test's stack, with one interface, that shows how many references are out.
template <class Interface>
class Counted : public Interface {
 public:
  HRESULT QueryInterface(REFIID, void** result) override {
    AddRef();
    *result = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  ULONG references = 0;
};

}  // namespace quorel::test
