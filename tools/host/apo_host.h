// A small stand-in for the Windows audio engine. It finds an effect through the registry and COM,
// and takes it through the same life: create, initialise, negotiate, lock, process, unlock and
// release.
#pragma once

#include <span>
#include <vector>

#include "apo/host/apo_interfaces.h"
#include "apo/host/guards.h"

namespace quorel {

// COM must be initialised on the calling thread.
class ApoHost {
 public:
  // The property stores start empty, which means that the effects are off.
  ApoHost();

  HRESULT Create(REFCLSID clsid);

  // Also hands the effect the event that EffectsChanged watches.
  HRESULT Initialize(const GUID& mode = AUDIO_SIGNALPROCESSINGMODE_DEFAULT);

  // Agrees on interleaved float in both directions, and locks for periods of 10 ms.
  HRESULT Lock(UINT32 channels, UINT32 rate);
  HRESULT Unlock();

  // Replaces interleaved `samples` with what the effect makes of them, one period after another.
  void Process(std::span<float> samples);

  // Sets a VT_UI4 property in the effects' store and, once there is an effect, tells it. Any thread
  // may call this.
  HRESULT SetProperty(const PROPERTYKEY& key, UINT32 value);

  // Whether the effect has signalled a change since the last call.
  bool EffectsChanged() const;

  size_t PeriodSamples() const { return inputBuffer.size(); }

  // The call behind the latest failure of Create, Initialize, Lock or Unlock.
  const char* FailedCall() const { return failedCall; }

  CComPtr<IPropertyStore> endpointProperties;
  CComPtr<IPropertyStore> effectsProperties;
  CComPtr<IAudioProcessingObject> apo;
  CComPtr<IAudioProcessingObjectRT> realTime;
  CComPtr<IAudioProcessingObjectConfiguration> configuration;
  CComPtr<IAudioSystemEffects2> systemEffects;
  CComPtr<IMMNotificationClient> notifications;

 private:
  // True for S_OK alone. Anything else becomes `status`.
  bool Check(const char* call, HRESULT result);

  CLSID effectClsid{};
  UniqueHandle effectsChangedEvent;
  UINT32 channelCount = 0;
  std::vector<float> inputBuffer;
  std::vector<float> outputBuffer;
  HRESULT status = S_OK;
  const char* failedCall = "";
};

}  // namespace quorel
