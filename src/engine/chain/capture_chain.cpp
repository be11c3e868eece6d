#include "engine/chain/capture_chain.h"

#include "engine/log.h"

namespace quorel {
namespace {

constexpr std::string_view kProfilerSection = "capture_chain_process";

}  // namespace

bool CaptureAudioProcessChain::Init(const EngineConfig& config) {
  const auto* format = SupportedConfig<CaptureEngineConfig>(config);
  if (!format) return false;
  refChannels = static_cast<int>(format->refChannels);
  micChannels = static_cast<int>(format->micChannels);
  inChannels = refChannels + micChannels;
  outChannels = static_cast<int>(format->outChannels);
  sampleRate = static_cast<int>(format->sampleRate);
  return AudioProcessChain::Init(config);
}

bool ProjectCaptureAudioProcessChain::Init(const EngineConfig& config) {
  profiler.Reserve(kProfilerSection);
  return CaptureAudioProcessChain::Init(config);
}

void ProjectCaptureAudioProcessChain::DoProcess(ConstPlanar in, Planar out, int frames) {
  profiler.Start(kProfilerSection);
  CopyPlanar(in, out, frames, outChannels);
  profiler.Stop(kProfilerSection);

  processedSamples += frames;
  if (processedSamples >= kProfilingPeriodSeconds * sampleRate) Report();
}

void ProjectCaptureAudioProcessChain::Report() {
  DspLog("capture chain process samples(%d): %d\n", processedSamples,
         profiler.GetTotal(kProfilerSection));
  profiler.Reset();
  processedSamples = 0;
}

void CaptureAudioProcessChainProvider::Attach(AudioProcessChainProviderCallback* chain) {
  AudioProcessChainProvider::Attach(chain);
  MarkAttached();
}

}  // namespace quorel
