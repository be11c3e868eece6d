// The speaker effect. It has a playback engine for as long as it is locked, and tells that engine
// whether the endpoint's properties want the optional effects on.
#pragma once

#include "apo/identifiers.h"
#include "apo/quorel_apo.h"
#include "engine/playback_engine.h"

namespace quorel {

// 1 if system effects are allowed, the property `key` is set and the mode is not RAW; otherwise 0.
// A property that cannot be read counts against.
UINT32 IsEffectsEnabled(IPropertyStore& store, const PROPERTYKEY& key, const GUID& mode);

class QuorelDspSpkAPOMFX : public CComObjectRootEx<CComMultiThreadModel>,
                           public CComCoClass<QuorelDspSpkAPOMFX, &CLSID_QuorelDspSpkAPOMFX>,
                           public QuorelDspAPO,
                           public IQuorelDspSpkAPOMFX {
 public:
  QuorelDspSpkAPOMFX();
  ~QuorelDspSpkAPOMFX() override;

  static std::span<const InterfaceEntry<QuorelDspSpkAPOMFX>> InterfaceMap();
  using QuorelDspAPO::FinalRelease;

  // If no engine can be made the lock still succeeds, and the stream passes unprocessed.
  HRESULT LockForProcess(UINT32 inputCount, APO_CONNECTION_DESCRIPTOR** inputs, UINT32 outputCount,
                         APO_CONNECTION_DESCRIPTOR** outputs) override;
  HRESULT UnlockForProcess() override;

  // Whichever endpoint is named, the values are read from this object's own property store.
  HRESULT OnPropertyValueChanged(LPCWSTR deviceId, const PROPERTYKEY key) override;

 private:
  void OnInitDataRead() override;
  void ProcessSamples(float* samples, int frames) override;

  UINT32 ReadEffectsEnabled() const;
  void SendEffectsEnabled();
  OwnedPlaybackEngine ExchangeEngine(OwnedPlaybackEngine next);

  // `effectsLock` guards both. APOProcess reads `engine` without it, since it cannot change then.
  OwnedPlaybackEngine engine;
  UINT32 effectsEnabled = 0;
};

}  // namespace quorel
