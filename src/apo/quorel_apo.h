// What the speaker and the microphone effect have in common: everything but their engine.
//
// The host calls from three threads: one configures, one processes, one delivers notifications. It
// calls APOProcess only while the object is locked, and never during a lock or an unlock.
#pragma once

#include <array>

#include "apo/host/base_apo.h"
#include "apo/host/com_object.h"

namespace quorel {

class QuorelDspAPO : public CBaseAudioProcessingObject,
                     public IMMNotificationClient,
                     public IAudioSystemEffects2 {
 public:
  // Always 0, although the engines do delay the sound.
  HRESULT GetLatency(HNSTIME* latency) override;

  // `data` is an APOInitSystemEffects or an APOInitSystemEffects2. It succeeds only once.
  HRESULT Initialize(UINT32 size, BYTE* data) override;

  // Works in the input's buffer and copies the result to the output's. It takes no lock but the
  // engine's, and allocates nothing. RAW and one-channel streams pass untouched.
  void APOProcess(UINT32 inputCount, APO_CONNECTION_PROPERTY** inputs, UINT32 outputCount,
                  APO_CONNECTION_PROPERTY** outputs) override;

  // The list is always empty. The event is kept, to be signalled when the effects are switched.
  HRESULT GetEffectsList(GUID** effects, UINT* count, HANDLE event) override;

  HRESULT OnDeviceStateChanged(LPCWSTR, DWORD) override { return S_OK; }
  HRESULT OnDeviceAdded(LPCWSTR) override { return S_OK; }
  HRESULT OnDeviceRemoved(LPCWSTR) override { return S_OK; }
  HRESULT OnDefaultDeviceChanged(EDataFlow, ERole, LPCWSTR) override { return S_OK; }
  HRESULT OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

  // The device enumerator holds no reference to the object, so notifications have to be cut off
  // before destruction begins. One that is already under way may outlast this: a class whose
  // handler does anything waits for it in its destructor.
  void FinalRelease();

 protected:
  using CBaseAudioProcessingObject::CBaseAudioProcessingObject;

  HRESULT ValidateAndCacheConnectionInfo(UINT32 inputCount, APO_CONNECTION_DESCRIPTOR** inputs,
                                         UINT32 outputCount,
                                         APO_CONNECTION_DESCRIPTOR** outputs) override;

  // Steps of Initialize: before notifications can arrive, and after nothing more can fail.
  virtual void OnInitDataRead() {}
  virtual void OnInitialized() {}

  // In place, on interleaved frames of the locked format.
  virtual void ProcessSamples(float* samples, int frames) = 0;

  GUID processingMode = AUDIO_SIGNALPROCESSINGMODE_DEFAULT;
  CComPtr<IPropertyStore> systemEffectsProperties;

  CriticalSection effectsLock;  // Taken before an engine's lock, and never by APOProcess.
  UniqueHandle effectsChangedEvent;

 private:
  HRESULT ReadInitData(UINT32 size, const BYTE* data);
  HRESULT SubscribeToNotifications();

  CComPtr<IMMDeviceEnumerator> deviceEnumerator;
};

// The interfaces of a class T derived from QuorelDspAPO, its own first.
template <class T, class OwnInterface>
constexpr auto MakeApoInterfaceMap(const IID& ownIid) {
  return std::array{
      MapInterface<T, OwnInterface>(ownIid),
      MapInterface<T, IAudioSystemEffects>(IID_IAudioSystemEffects),
      MapInterface<T, IAudioSystemEffects2>(IID_IAudioSystemEffects2),
      MapInterface<T, IMMNotificationClient>(IID_IMMNotificationClient),
      MapInterface<T, IAudioProcessingObjectRT>(IID_IAudioProcessingObjectRT),
      MapInterface<T, IAudioProcessingObject>(IID_IAudioProcessingObject),
      MapInterface<T, IAudioProcessingObjectConfiguration>(IID_IAudioProcessingObjectConfiguration),
  };
}

void WriteSilence(float* buffer, UINT32 frames, UINT32 channels);
void CopyFrames(float* destination, const float* source, UINT32 frames, UINT32 channels);

}  // namespace quorel
