#include "apo/render_apo.h"

#include <optional>

#include "apo/host/rt_sections.h"
#include "apo/registration_properties.h"

namespace quorel {
namespace {

QUOREL_RT_CONST constexpr auto kInterfaceMap =
    MakeApoInterfaceMap<QuorelDspSpkAPOMFX, IQuorelDspSpkAPOMFX>(IID_IQuorelDspSpkAPOMFX);

bool IsSameKey(const PROPERTYKEY& a, const PROPERTYKEY& b) {
  return a.fmtid == b.fmtid && a.pid == b.pid;
}

// Whether the property is a VT_UI4 other than 0; nothing if it cannot be read.
std::optional<bool> ReadSwitch(IPropertyStore& store, const PROPERTYKEY& key) {
  PROPVARIANT value;
  PropVariantInit(&value);
  if (FAILED(store.GetValue(key, &value))) return std::nullopt;
  const bool on = value.vt == VT_UI4 && value.ulVal != 0;
  PropVariantClear(&value);
  return on;
}

}  // namespace

UINT32 IsEffectsEnabled(IPropertyStore& store, const PROPERTYKEY& key, const GUID& mode) {
  const bool disabled = ReadSwitch(store, PKEY_AudioEndpoint_Disable_SysFx).value_or(true);
  const bool wanted = ReadSwitch(store, key).value_or(false);
  return !disabled && wanted && mode != AUDIO_SIGNALPROCESSINGMODE_RAW;
}

QuorelDspSpkAPOMFX::QuorelDspSpkAPOMFX() : QuorelDspAPO(RenderApoRegistrationProperties) {}

// Notifications have been cut off, but one may still be at work: taking its lock waits for it.
QuorelDspSpkAPOMFX::~QuorelDspSpkAPOMFX() { ExchangeEngine(nullptr); }

std::span<const InterfaceEntry<QuorelDspSpkAPOMFX>> QuorelDspSpkAPOMFX::InterfaceMap() {
  return kInterfaceMap;
}

HRESULT QuorelDspSpkAPOMFX::LockForProcess(UINT32 inputCount, APO_CONNECTION_DESCRIPTOR** inputs,
                                           UINT32 outputCount,
                                           APO_CONNECTION_DESCRIPTOR** outputs) {
  const HRESULT status = QuorelDspAPO::LockForProcess(inputCount, inputs, outputCount, outputs);
  if (FAILED(status)) return status;

  // The base has seen to it that input and output have the same format.
  const UINT32 channels = LockedFormat().dwSamplesPerFrame;
  const auto rate = static_cast<UINT32>(LockedFormat().fFramesPerSecond);
  ExchangeEngine(OwnedPlaybackEngine(PlaybackEngineCreate(channels, channels, rate)));
  return status;
}

HRESULT QuorelDspSpkAPOMFX::UnlockForProcess() {
  ExchangeEngine(nullptr);
  return QuorelDspAPO::UnlockForProcess();
}

HRESULT QuorelDspSpkAPOMFX::OnPropertyValueChanged(LPCWSTR /*deviceId*/, const PROPERTYKEY key) {
  const bool concernsEffects =
      IsSameKey(key, EffectsEnablePropertyKey) || IsSameKey(key, PKEY_AudioEndpoint_Disable_SysFx);
  if (!systemEffectsProperties || !concernsEffects) return S_OK;

  const std::lock_guard lock(effectsLock);
  const UINT32 previous = std::exchange(effectsEnabled, ReadEffectsEnabled());
  if (previous != effectsEnabled && effectsChangedEvent) SetEvent(effectsChangedEvent.get());
  SendEffectsEnabled();
  return S_OK;
}

void QuorelDspSpkAPOMFX::OnInitDataRead() {
  const std::lock_guard lock(effectsLock);
  effectsEnabled = ReadEffectsEnabled();
}

QUOREL_RT_CODE void QuorelDspSpkAPOMFX::ProcessSamples(float* samples, int frames) {
  PlaybackEngineProcess(engine.get(), samples, samples, frames);
}

UINT32 QuorelDspSpkAPOMFX::ReadEffectsEnabled() const {
  if (!systemEffectsProperties) return 0;
  return IsEffectsEnabled(*systemEffectsProperties, EffectsEnablePropertyKey, processingMode);
}

void QuorelDspSpkAPOMFX::SendEffectsEnabled() {
  const ValueBlock block{DspMessageId::SetEffectsEnabled, effectsEnabled};
  PlaybackEngineSetParameter(engine.get(), &block);
}

// Hands back the old engine, to be destroyed outside the lock and out of a notification's reach.
OwnedPlaybackEngine QuorelDspSpkAPOMFX::ExchangeEngine(OwnedPlaybackEngine next) {
  const std::lock_guard lock(effectsLock);
  engine.swap(next);
  SendEffectsEnabled();
  return next;
}

}  // namespace quorel
