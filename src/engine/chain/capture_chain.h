// The capture chain has no modules: it copies its input, and logs how long that takes.
#pragma once

#include "engine/chain/process_chain.h"
#include "engine/profiler.h"

namespace quorel {

// Seconds of audio after which the capture side starts its timings afresh.
inline constexpr int kProfilingPeriodSeconds = 10;

class CaptureAudioProcessChain : public AudioProcessChain {
 public:
  using AudioProcessChain::AudioProcessChain;

  // False unless `config` is a supported CaptureEngineConfig.
  bool Init(const EngineConfig& config) override;

 protected:
  int refChannels = 0;  // The input block holds these first,
  int micChannels = 0;  // then these.
  int inChannels = 0;
  int outChannels = 0;
  int sampleRate = 16000;
};

class ProjectCaptureAudioProcessChain final : public CaptureAudioProcessChain {
 public:
  using CaptureAudioProcessChain::CaptureAudioProcessChain;

  bool Init(const EngineConfig& config) override;

 private:
  void DoProcess(ConstPlanar in, Planar out, int frames) override;
  void Report();

  Profiler profiler;
  int processedSamples = 0;  // Frames since the last report.
};

// Has no configurations to hand over.
class CaptureAudioProcessChainProvider final : public AudioProcessChainProvider {
 public:
  void Attach(AudioProcessChainProviderCallback* chain) override;
};

}  // namespace quorel
