/*
 * Takes one effect object through its COM interfaces, with buffers that the host owns. Create must
 * come first, since it fills the interface pointers, then Initialize, Lock, any number of Process
 * calls, and Unlock. The setup calls run as && chains of Check, which stop at the first result
 * other than S_OK and keep it in `status` for the return value.
 */
#include "host/apo_host.h"

#include <algorithm>

#include "apo/host/media_type.h"

namespace quorel {
namespace {

constexpr UINT32 kPeriodsPerSecond = 100;

// The audio engine loads only classes that have this key.
HRESULT FindApoRegistration(REFCLSID clsid) {
  const std::wstring key = L"AudioEngine\\AudioProcessingObjects\\" + GuidText(clsid);
  // With no output pointers, this only tests that the value exists and is a DWORD. Success maps to
  // S_OK, the one result that Check accepts.
  const LSTATUS error = RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), L"Flags", RRF_RT_REG_DWORD,
                                     nullptr, nullptr, nullptr);
  return HRESULT_FROM_WIN32(error);
}

HRESULT ListDevices(CComPtr<IMMDeviceCollection>& devices) {
  CComPtr<IMMDeviceEnumerator> enumerator;
  const HRESULT status = CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                          IID_IMMDeviceEnumerator, enumerator.ReceiveVoid());
  if (FAILED(status)) return status;
  return enumerator->EnumAudioEndpoints(eAll, DEVICE_STATE_ACTIVE, devices.Receive());
}

UINT_PTR AddressOf(std::vector<float>& buffer) { return reinterpret_cast<UINT_PTR>(buffer.data()); }

}  // namespace

// An automatic-reset event that starts unsignalled, so a successful wait in EffectsChanged also
// clears it.
ApoHost::ApoHost() : effectsChangedEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  PSCreateMemoryPropertyStore(IID_IPropertyStore, endpointProperties.ReceiveVoid());
  PSCreateMemoryPropertyStore(IID_IPropertyStore, effectsProperties.ReceiveVoid());
}

HRESULT ApoHost::Create(REFCLSID clsid) {
  effectClsid = clsid;
  const auto query = [&](REFIID iid, auto& pointer) {
    return Check("QueryInterface", apo->QueryInterface(iid, pointer.ReceiveVoid()));
  };
  // The order matters: CoCreateInstance fills `apo`, and the queries after it call through that
  // pointer.
  const bool created =
      Check("Looking up the APO's registration", FindApoRegistration(clsid)) &&
      Check("CoCreateInstance", CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID_IAudioProcessingObject, apo.ReceiveVoid())) &&
      query(IID_IAudioProcessingObjectRT, realTime) &&
      query(IID_IAudioProcessingObjectConfiguration, configuration) &&
      query(IID_IAudioSystemEffects2, systemEffects) &&
      query(IID_IMMNotificationClient, notifications);
  return created ? S_OK : status;
}

HRESULT ApoHost::Initialize(const GUID& mode) {
  CComPtr<IMMDeviceCollection> devices;
  if (!Check("Listing the audio devices", ListDevices(devices))) return status;

  APOInitSystemEffects2 init{};
  // Uses the class that Create stored. The size tells the effect which form of the initialisation
  // structure it is given.
  init.APOInit = {sizeof init, effectClsid};
  init.pAPOEndpointProperties = endpointProperties;
  init.pAPOSystemEffectsProperties = effectsProperties;
  init.pDeviceCollection = devices;
  init.AudioProcessingMode = mode;

  GUID* effects = nullptr;
  UINT count = 0;
  const bool initialised =
      Check("Initialize", apo->Initialize(sizeof init, reinterpret_cast<BYTE*>(&init))) &&
      Check("GetEffectsList",
            systemEffects->GetEffectsList(&effects, &count, effectsChangedEvent.get()));
  // The caller owns the list. If the calls above failed, the pointer may still be null, which
  // CoTaskMemFree accepts.
  CoTaskMemFree(effects);
  return initialised ? S_OK : status;
}

HRESULT ApoHost::Lock(UINT32 channels, UINT32 rate) {
  CComPtr<IAudioMediaType> wanted, inputFormat, outputFormat;
  // The output is negotiated against the input format just agreed, so the input has to come first.
  const bool agreed =
      Check("Creating a media type",
            CreateMediaType(FloatFormat(channels, static_cast<float>(rate)), wanted.Receive())) &&
      Check("IsInputFormatSupported",
            apo->IsInputFormatSupported(nullptr, wanted, inputFormat.Receive())) &&
      Check("IsOutputFormatSupported",
            apo->IsOutputFormatSupported(inputFormat, wanted, outputFormat.Receive()));
  // S_FALSE means that the effect would rather have another format. It is a success code, so a
  // caller testing FAILED would miss the refusal if it were returned as it is.
  if (!agreed) return status == S_FALSE ? APOERR_FORMAT_NOT_SUPPORTED : status;

  // 48000 Hz gives 480 frames and 22050 Hz gives 220, rounded down. The lower bound keeps one
  // frame for rates under 100.
  const UINT32 periodFrames = std::max(rate / kPeriodsPerSecond, 1u);
  channelCount = channels;
  inputBuffer.resize(size_t{periodFrames} * channels);
  outputBuffer.resize(inputBuffer.size());

  constexpr auto kExternal = APO_CONNECTION_BUFFER_TYPE_EXTERNAL;
  // The descriptors carry the raw addresses of the buffers, and Process passes the same ones, so
  // the vectors must not be resized while the effect is locked.
  APO_CONNECTION_DESCRIPTOR input{kExternal, AddressOf(inputBuffer), periodFrames, inputFormat, 0};
  APO_CONNECTION_DESCRIPTOR output{kExternal, AddressOf(outputBuffer), periodFrames, outputFormat,
                                   0};
  APO_CONNECTION_DESCRIPTOR *inputs = &input, *outputs = &output;
  const HRESULT result = configuration->LockForProcess(1, &inputs, 1, &outputs);
  return Check("LockForProcess", result) ? S_OK : status;
}

HRESULT ApoHost::Unlock() {
  return Check("UnlockForProcess", configuration->UnlockForProcess()) ? S_OK : status;
}

void ApoHost::Process(std::span<float> samples) {
  // Needs an earlier Lock, which sets the period length and the channel count used as a divisor.
  // The last period may be shorter. Samples should come in whole frames.
  while (!samples.empty()) {
    const std::span<float> period = samples.first(std::min(samples.size(), PeriodSamples()));
    const auto frames = static_cast<UINT32>(period.size() / channelCount);
    APO_CONNECTION_PROPERTY input{AddressOf(inputBuffer), frames, BUFFER_VALID, 0};
    // The output starts as invalid with no frames, so it counts only if the effect marks it valid.
    APO_CONNECTION_PROPERTY output{AddressOf(outputBuffer), 0, BUFFER_INVALID, 0};
    APO_CONNECTION_PROPERTY *inputs = &input, *outputs = &output;

    std::ranges::copy(period, inputBuffer.begin());
    realTime->APOProcess(1, &inputs, 1, &outputs);
    // Clears the input first, so that it cannot pass for output. Whatever the effect does not
    // deliver, be it a whole period or its last frames, stays silent.
    std::ranges::fill(period, 0.0f);
    if (output.u32BufferFlags == BUFFER_VALID) {
      // Keeps the copy inside the period even if the effect reports more frames than it was given.
      const size_t valid = std::min(output.u32ValidFrameCount, frames);
      std::copy_n(outputBuffer.begin(), valid * channelCount, period.begin());
    }
    samples = samples.subspan(period.size());
  }
}

// Windows would deliver the notification through the device enumerator. Wine has no endpoint whose
// properties could change, so the call is made directly.
HRESULT ApoHost::SetProperty(const PROPERTYKEY& key, UINT32 value) {
  // The store is null if the constructor could not create it.
  if (!effectsProperties) return E_OUTOFMEMORY;
  PROPVARIANT variant{};
  variant.vt = VT_UI4;
  variant.ulVal = value;
  const HRESULT result = effectsProperties->SetValue(key, variant);
  // The value is stored before the effect is told, so an effect that reads the store on
  // notification finds the new one. Before Create there is nobody to tell, and storing is enough.
  if (FAILED(result) || !notifications) return result;
  return notifications->OnPropertyValueChanged(L"endpoint", key);
}

bool ApoHost::EffectsChanged() const {
  // A timeout of zero only polls and does not block.
  return WaitForSingleObject(effectsChangedEvent.get(), 0) == WAIT_OBJECT_0;
}

bool ApoHost::Check(const char* call, HRESULT result) {
  // Success leaves an older failure in place, so `status` means something only right after a false
  // result.
  if (result == S_OK) return true;
  status = result;
  failedCall = call;
  return false;
}

}  // namespace quorel
