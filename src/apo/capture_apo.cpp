/*
 * Connects the capture engine to the calls of the audio engine. Initialization creates the engine,
 * each lock fits the stream to the channel count of the locked format, and processing hands every
 * block to the stream, in place.
 */
#include "apo/capture_apo.h"

#include "apo/host/rt_sections.h"
#include "apo/registration_properties.h"

namespace quorel {
namespace {

QUOREL_RT_CONST constexpr auto kInterfaceMap =
    MakeApoInterfaceMap<QuorelDspMicAPOMFX, IQuorelDspMicAPOMFX>(IID_IQuorelDspMicAPOMFX);

}  // namespace

QuorelDspMicAPOMFX::QuorelDspMicAPOMFX() : QuorelDspAPO(CaptureApoRegistrationProperties) {}

std::span<const InterfaceEntry<QuorelDspMicAPOMFX>> QuorelDspMicAPOMFX::InterfaceMap() {
  return kInterfaceMap;
}

void QuorelDspMicAPOMFX::OnInitialized() { engine.reset(CaptureEngineCreate()); }

HRESULT QuorelDspMicAPOMFX::ValidateAndCacheConnectionInfo(UINT32 inputCount,
                                                           APO_CONNECTION_DESCRIPTOR** inputs,
                                                           UINT32 outputCount,
                                                           APO_CONNECTION_DESCRIPTOR** outputs) {
  // The base class goes first, and if it refuses the connections the stream keeps its present
  // shape.
  const HRESULT status =
      QuorelDspAPO::ValidateAndCacheConnectionInfo(inputCount, inputs, outputCount, outputs);
  if (FAILED(status)) return status;
  const auto channels = static_cast<int>(LockedFormat().dwSamplesPerFrame);
  // A failure here also fails the lock, so no block arrives with a channel count the stream has no
  // memory for.
  return stream.SetChannels(channels) ? S_OK : E_OUTOFMEMORY;
}

QUOREL_RT_CODE void QuorelDspMicAPOMFX::ProcessSamples(float* samples, int frames) {
  if (engine) stream.Process(*engine, samples, frames);
}

}  // namespace quorel
