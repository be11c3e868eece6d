// The DLL's entry points: COM's way to the two classes, and their registration.
#include "apo/capture_apo.h"
#include "apo/host/apo_registration.h"
#include "apo/host/com_module.h"
#include "apo/host/registry_key.h"
#include "apo/registration_properties.h"
#include "apo/render_apo.h"

// The C++ runtime's own clean-up, which no header declares.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace quorel {
namespace {

template <class T>
constexpr ObjectMapEntry EntryOf(const wchar_t* description) {
  return {T::GetObjectCLSID(), description, T::CreateInstance};
}

constinit ObjectMapEntry objectMap[] = {
    EntryOf<QuorelDspMicAPOMFX>(L"QuorelDspMicAPOMFX Class"),
    EntryOf<QuorelDspSpkAPOMFX>(L"QuorelDspSpkAPOMFX Class"),
};

// Adds the audio engine's keys to COM's.
class CQuorelDspAPODllModule : public ComDllModule {
 public:
  constexpr CQuorelDspAPODllModule()
      : ComDllModule(quorel::objectMap, APPID_QuorelDspAPODll, L"QuorelDspAPODll") {}

  // After a failure the audio engine's keys are gone, so it never tries a half-registered class.
  HRESULT Register() const {
    HRESULT status = RegisterAPO(RenderApoRegistrationProperties);
    if (FAILED(status)) return status;

    status = RegisterAPO(CaptureApoRegistrationProperties);
    if (FAILED(status)) {
      UnregisterAPO(CLSID_QuorelDspSpkAPOMFX);
      return status;
    }

    status = RegisterServer();
    if (FAILED(status)) UnregisterApos();
    return status;
  }

  HRESULT Unregister() const {
    const HRESULT status = UnregisterServer();
    return FAILED(status) ? status : UnregisterApos();
  }

 private:
  // A render key that is already gone is forgiven; a capture key that is gone is reported.
  static HRESULT UnregisterApos() {
    const HRESULT render = UnregisterAPO(CLSID_QuorelDspSpkAPOMFX);
    const HRESULT capture = UnregisterAPO(CLSID_QuorelDspMicAPOMFX);
    return IsRealFailure(render) ? render : capture;
  }
};

constexpr CQuorelDspAPODllModule kModule;

}  // namespace
}  // namespace quorel

// The module is ready as soon as it is mapped, so it has no start-up that could fail.
//
// The C++ runtime that is linked in takes 73 KiB of the host's heap for an emergency pool, and
// never gives it back unasked. At process exit the heap goes anyway, and may not be safe to touch.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void* processIsEnding) {
  if (reason == DLL_PROCESS_DETACH && !processIsEnding) __gnu_cxx::__freeres();
  return TRUE;
}

STDAPI DllCanUnloadNow() { return quorel::IsModuleLocked() ? S_FALSE : S_OK; }

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** result) {
  return quorel::kModule.GetClassObject(clsid, iid, result);
}

STDAPI DllRegisterServer() { return quorel::kModule.Register(); }

STDAPI DllUnregisterServer() { return quorel::kModule.Unregister(); }
