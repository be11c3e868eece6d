// The microphone path: a reference and a microphone signal go through the capture chain side by
// side and come back interleaved one block, 64 frames, later.
#pragma once

#include "engine/owned.h"
#include "engine/planar_block.h"
#include "engine/profiler.h"
#include "engine/quorel_dsp.h"

namespace quorel {

class QuorelDspCapture : public QuorelDsp {
 public:
  // The queues are ready for calls up to this length, and grow for a longer one. Nothing else
  // allocates while audio is processed.
  static constexpr int kReservedFrames = 512;

  // The buffers are in the engine's sample format, and all three may be the same. Returns `frames`.
  int ProcessInterleaved(const void* ref, const void* mic, void* out, int frames);

 protected:
  bool Build(const EngineConfig& config) override;
  void Release() override;
  int32_t OnSetParameter(const DspMessage& msg) override;

  virtual std::unique_ptr<CaptureReferenceAudioBuffer> CreateReferenceBuffer() = 0;
  virtual std::unique_ptr<CaptureMicrophoneAudioBuffer> CreateMicrophoneBuffer() = 0;
  virtual std::unique_ptr<CaptureOutputAudioBuffer> CreateOutputBuffer() = 0;

  int refChannels = 0;
  int micChannels = 0;
  int inChannels = 0;
  int outChannels = 0;
  int sampleRate = 16000;

 private:
  void ReserveForCall(int frames);
  void RunQueuedBlocks();
  void CountFrames(int frames);

  PlanarBlock planarIn;  // The reference channels, then the microphones.
  PlanarBlock planarOut;
  std::unique_ptr<CaptureReferenceAudioBuffer> referenceBuffer;
  std::unique_ptr<CaptureMicrophoneAudioBuffer> microphoneBuffer;
  std::unique_ptr<CaptureOutputAudioBuffer> outputBuffer;
  Profiler profiler;
  int64_t processedFrames = 0;  // Since the profiler was last reset.
};

// Float samples through a chain without modules.
class ProjectQuorelDspCapture final : public QuorelDspCapture {
 public:
  ProjectQuorelDspCapture() { sampleFormat = SampleFormat::Float32; }
  ~ProjectQuorelDspCapture() override { Deinit(); }

 private:
  std::unique_ptr<AudioProcessChain> CreateProcessChain() override;
  std::unique_ptr<CaptureReferenceAudioBuffer> CreateReferenceBuffer() override;
  std::unique_ptr<CaptureMicrophoneAudioBuffer> CreateMicrophoneBuffer() override;
  std::unique_ptr<CaptureOutputAudioBuffer> CreateOutputBuffer() override;
};

// One reference channel and one microphone in, both out, at 16000 Hz. Null if memory runs out.
QuorelDspCapture* CaptureEngineCreate();

// These accept a null engine, and return 0.
int32_t CaptureEngineDestroy(QuorelDspCapture* engine);
int32_t CaptureEngineProcess(QuorelDspCapture* engine, const float* ref, const float* mic,
                             float* out, int frames);
int32_t CaptureEngineSetParameter(QuorelDspCapture* engine, const void* block);
int32_t CaptureEngineGetParameter(QuorelDspCapture* engine, void* block);

const char* CaptureEngineGetVersion();

using OwnedCaptureEngine = Owned<QuorelDspCapture, CaptureEngineDestroy>;

}  // namespace quorel
