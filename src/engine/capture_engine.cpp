#include "engine/capture_engine.h"

#include "engine/chain/capture_chain.h"

namespace quorel {
namespace {

constexpr std::string_view kProfilerSection = "process";

}  // namespace

int QuorelDspCapture::ProcessInterleaved(const void* ref, const void* mic, void* out, int frames) {
  const std::lock_guard lock(engineLock);
  if (!outputBuffer || frames < 1) return frames;

  // All the input is queued before any output is written: the output, with its wider frames, may be
  // the same memory.
  profiler.Start(kProfilerSection);
  ReserveForCall(frames);
  referenceBuffer->Write(ref, frames);
  microphoneBuffer->Write(mic, frames);
  RunQueuedBlocks();
  outputBuffer->Read(out, frames);
  profiler.Stop(kProfilerSection);

  CountFrames(frames);
  return frames;
}

// Leaves room for the most that can be left over, so that a steady stream never grows the queues.
void QuorelDspCapture::ReserveForCall(int frames) {
  referenceBuffer->ReserveFrames(frames + frameSize);
  microphoneBuffer->ReserveFrames(frames + frameSize);
  outputBuffer->ReserveFrames(frames + frameSize);
}

void QuorelDspCapture::RunQueuedBlocks() {
  const Planar inputs = planarIn.Channels();
  const size_t queued = referenceBuffer->QueuedSamples() + microphoneBuffer->QueuedSamples();
  for (size_t blocks = queued / inChannels / frameSize; blocks; --blocks) {
    Deinterleave(referenceBuffer->TakeFrames(frameSize).data(), inputs, frameSize, refChannels);
    Deinterleave(microphoneBuffer->TakeFrames(frameSize).data(), inputs + refChannels, frameSize,
                 micChannels);
    DoProcess(inputs, planarOut.Channels(), frameSize);
    Interleave(planarOut.Channels(), outputBuffer->AppendFrames(frameSize).data(), frameSize,
               outChannels);
  }
}

void QuorelDspCapture::CountFrames(int frames) {
  processedFrames += frames;
  if (processedFrames < int64_t{kProfilingPeriodSeconds} * sampleRate) return;
  processedFrames = 0;
  profiler.Reset();
}

bool QuorelDspCapture::Build(const EngineConfig& config) {
  const auto* format = std::get_if<CaptureEngineConfig>(&config);
  if (!format || !QuorelDsp::Build(config)) return false;
  refChannels = static_cast<int>(format->refChannels);
  micChannels = static_cast<int>(format->micChannels);
  inChannels = refChannels + micChannels;
  outChannels = static_cast<int>(format->outChannels);
  sampleRate = static_cast<int>(format->sampleRate);

  referenceBuffer = CreateReferenceBuffer();
  microphoneBuffer = CreateMicrophoneBuffer();
  outputBuffer = CreateOutputBuffer();
  ReserveForCall(kReservedFrames);
  planarIn = AllocPlanar(inChannels, frameSize);
  planarOut = AllocPlanar(outChannels, frameSize);
  profiler.Reserve(kProfilerSection);
  return true;
}

void QuorelDspCapture::Release() {
  referenceBuffer.reset();
  microphoneBuffer.reset();
  outputBuffer.reset();
  FreePlanar(planarIn);
  FreePlanar(planarOut);
  QuorelDsp::Release();
}

int32_t QuorelDspCapture::OnSetParameter(const DspMessage& msg) {
  return ControlDumpOrForward(msg, DspMessageId::CaptureDumpControl);
}

std::unique_ptr<AudioProcessChain> ProjectQuorelDspCapture::CreateProcessChain() {
  return std::make_unique<ProjectCaptureAudioProcessChain>(
      std::make_unique<CaptureAudioProcessChainProvider>());
}

std::unique_ptr<CaptureReferenceAudioBuffer> ProjectQuorelDspCapture::CreateReferenceBuffer() {
  return std::make_unique<CaptureReferenceAudioBuffer>(refChannels, sampleFormat);
}

std::unique_ptr<CaptureMicrophoneAudioBuffer> ProjectQuorelDspCapture::CreateMicrophoneBuffer() {
  return std::make_unique<CaptureMicrophoneAudioBuffer>(micChannels, sampleFormat);
}

std::unique_ptr<CaptureOutputAudioBuffer> ProjectQuorelDspCapture::CreateOutputBuffer() {
  return MakePrimedOutputBuffer(outChannels);
}

QuorelDspCapture* CaptureEngineCreate() {
  return CreateEngine<ProjectQuorelDspCapture>(CaptureEngineConfig{1, 1, 2, 16000});
}

int32_t CaptureEngineDestroy(QuorelDspCapture* engine) {
  DestroyEngine(engine);
  return 0;
}

int32_t CaptureEngineProcess(QuorelDspCapture* engine, const float* ref, const float* mic,
                             float* out, int frames) {
  if (engine) engine->ProcessInterleaved(ref, mic, out, frames);
  return 0;
}

int32_t CaptureEngineSetParameter(QuorelDspCapture* engine, const void* block) {
  if (engine) engine->SetParameter(block);
  return 0;
}

int32_t CaptureEngineGetParameter(QuorelDspCapture* engine, void* block) {
  if (IdOfBlock(block) == DspMessageId::GetMicVersion) {
    WriteVersionText(block, CaptureEngineGetVersion());
  } else if (engine) {
    engine->GetParameter(block);
  }
  return 0;
}

const char* CaptureEngineGetVersion() { return "QUOREL DSP MIC version: 01.01.01_Rel"; }

}  // namespace quorel
