// The microphone effect. Its chain has no modules, so the stream comes out as it went in, 64 frames
// late. One capture engine serves from Initialize on, whatever formats are locked.
#pragma once

#include "apo/capture_stream.h"
#include "apo/identifiers.h"
#include "apo/quorel_apo.h"

namespace quorel {

class QuorelDspMicAPOMFX : public CComObjectRootEx<CComMultiThreadModel>,
                           public CComCoClass<QuorelDspMicAPOMFX, &CLSID_QuorelDspMicAPOMFX>,
                           public QuorelDspAPO,
                           public IQuorelDspMicAPOMFX {
 public:
  QuorelDspMicAPOMFX();

  static std::span<const InterfaceEntry<QuorelDspMicAPOMFX>> InterfaceMap();
  using QuorelDspAPO::FinalRelease;

 private:
  void OnInitialized() override;
  HRESULT ValidateAndCacheConnectionInfo(UINT32 inputCount, APO_CONNECTION_DESCRIPTOR** inputs,
                                         UINT32 outputCount,
                                         APO_CONNECTION_DESCRIPTOR** outputs) override;
  void ProcessSamples(float* samples, int frames) override;

  OwnedCaptureEngine engine;  // Without one the stream passes untouched.
  CaptureStream stream;
};

}  // namespace quorel
