#include "apo/quorel_apo.h"

#include <cstring>
#include <mutex>

#include "apo/host/media_type.h"
#include "apo/host/rt_sections.h"

namespace quorel {
namespace {

size_t BytesIn(UINT32 frames, UINT32 channels) { return sizeof(float) * frames * channels; }

float* SamplesOf(const APO_CONNECTION_PROPERTY& connection) {
  return reinterpret_cast<float*>(connection.pBuffer);
}

}  // namespace

QUOREL_RT_CODE void WriteSilence(float* buffer, UINT32 frames, UINT32 channels) {
  std::memset(buffer, 0, BytesIn(frames, channels));
}

QUOREL_RT_CODE void CopyFrames(float* destination, const float* source, UINT32 frames,
                               UINT32 channels) {
  std::memcpy(destination, source, BytesIn(frames, channels));
}

QUOREL_RT_CODE void QuorelDspAPO::APOProcess(UINT32 inputCount, APO_CONNECTION_PROPERTY** inputs,
                                             UINT32 outputCount,
                                             APO_CONNECTION_PROPERTY** outputs) {
  if (inputCount == 0) return;
  const APO_CONNECTION_PROPERTY& input = *inputs[0];
  if (input.u32BufferFlags != BUFFER_VALID && input.u32BufferFlags != BUFFER_SILENT) return;

  float* const samples = SamplesOf(input);
  const UINT32 frames = input.u32ValidFrameCount;
  const UINT32 channels = LockedFormat().dwSamplesPerFrame;

  // A silent buffer may hold anything. The engine still runs, so that its filters ring out.
  if (input.u32BufferFlags == BUFFER_SILENT) WriteSilence(samples, frames, channels);
  if (processingMode != AUDIO_SIGNALPROCESSINGMODE_RAW && channels > 1) {
    ProcessSamples(samples, static_cast<int>(frames));
  }

  if (outputCount == 0) return;
  APO_CONNECTION_PROPERTY& output = *outputs[0];
  if (output.pBuffer != input.pBuffer) CopyFrames(SamplesOf(output), samples, frames, channels);
  output.u32BufferFlags = input.u32BufferFlags;
  output.u32ValidFrameCount = frames;
}

HRESULT QuorelDspAPO::GetLatency(HNSTIME* latency) {
  if (!latency) return E_POINTER;
  *latency = 0;
  return S_OK;
}

HRESULT QuorelDspAPO::Initialize(UINT32 size, BYTE* data) {
  const std::lock_guard lock(baseLock);
  if (initialised) return APOERR_ALREADY_INITIALIZED;

  HRESULT status = ReadInitData(size, data);
  if (FAILED(status)) return status;
  OnInitDataRead();

  status = SubscribeToNotifications();
  if (FAILED(status)) return status;
  OnInitialized();
  initialised = true;
  return S_OK;
}

HRESULT QuorelDspAPO::ReadInitData(UINT32 size, const BYTE* data) {
  const bool hasMode = size == sizeof(APOInitSystemEffects2);
  if (!data || (!hasMode && size != sizeof(APOInitSystemEffects))) return E_INVALIDARG;

  APOInitSystemEffects2 init{};  // The older record is the start of the newer.
  init.AudioProcessingMode = AUDIO_SIGNALPROCESSINGMODE_DEFAULT;
  std::memcpy(&init, data, size);

  systemEffectsProperties = init.pAPOSystemEffectsProperties;
  if (hasMode && !init.pDeviceCollection) return E_INVALIDARG;
  processingMode = init.AudioProcessingMode;
  return S_OK;
}

HRESULT QuorelDspAPO::SubscribeToNotifications() {
  const HRESULT status = CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_ALL,
                                          IID_IMMDeviceEnumerator, deviceEnumerator.ReceiveVoid());
  return FAILED(status) ? status : deviceEnumerator->RegisterEndpointNotificationCallback(this);
}

void QuorelDspAPO::FinalRelease() {
  if (initialised) deviceEnumerator->UnregisterEndpointNotificationCallback(this);
}

HRESULT QuorelDspAPO::GetEffectsList(GUID** effects, UINT* count, HANDLE event) {
  if (!effects || !count) return E_POINTER;

  const std::lock_guard lock(effectsLock);
  effectsChangedEvent.reset();
  if (event) {
    const HANDLE process = GetCurrentProcess();
    HANDLE duplicate = nullptr;
    if (!DuplicateHandle(process, event, process, &duplicate, EVENT_MODIFY_STATE, FALSE, 0)) {
      return HRESULT_FROM_WIN32(GetLastError());
    }
    effectsChangedEvent.reset(duplicate);
  }
  *effects = nullptr;
  *count = 0;
  return S_OK;
}

HRESULT QuorelDspAPO::ValidateAndCacheConnectionInfo(UINT32 /*inputCount*/,
                                                     APO_CONNECTION_DESCRIPTOR** inputs,
                                                     UINT32 /*outputCount*/,
                                                     APO_CONNECTION_DESCRIPTOR** outputs) {
  const std::lock_guard lock(baseLock);
  UNCOMPRESSEDAUDIOFORMAT format;
  HRESULT status = ReadMediaType(inputs[0]->pFormat, format);
  if (SUCCEEDED(status)) status = ReadMediaType(outputs[0]->pFormat, format);
  return FAILED(status) ? status : S_OK;
}

}  // namespace quorel
