#include "engine/playback_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/chain/builtin_configs.h"
#include "engine/chain/playback_chain.h"
#include "platform/float_mode.h"

namespace quorel {
namespace {

// A call goes through the queues in pieces of this size, so they never have to grow.
constexpr int kPieceFrames = 512;

// 120 dB over full scale. Beyond this a sample is not audio, and one that is not finite would stay
// in the filters for ever.
constexpr float kLargestSample = 1e6f;

float SilenceIfNotAudio(float x) { return std::fabs(x) <= kLargestSample ? x : 0; }

}  // namespace

int QuorelDspPlayback::ProcessInterleaved(const void* in, void* out, int frames) {
  const std::lock_guard lock(engineLock);
  if (!inputBuffer) return frames;
  const ScopedFlushSubnormals floatMode;

  // Working in place is safe: an output frame is never longer than an input frame.
  const size_t sampleBytes = BytesPerSample(sampleFormat);
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, kPieceFrames);
    inputBuffer->Write(static_cast<const char*>(in) + sampleBytes * inChannels * done, n);
    RunQueuedBlocks();
    outputBuffer->Read(static_cast<char*>(out) + sampleBytes * outChannels * done, n);
    done += n;
  }
  return frames;
}

void QuorelDspPlayback::RunQueuedBlocks() {
  for (size_t blocks = inputBuffer->QueuedSamples() / inChannels / frameSize; blocks; --blocks) {
    Deinterleave(inputBuffer->TakeFrames(frameSize).data(), planarIn.Channels(), frameSize,
                 inChannels);
    DoProcess(planarIn.Channels(), planarOut.Channels(), frameSize);
    Interleave(planarOut.Channels(), outputBuffer->AppendFrames(frameSize).data(), frameSize,
               outChannels);
  }
}

// Both entries come through here. The guard takes the place of the chain's own copy to `out`.
void QuorelDspPlayback::DoProcess(ConstPlanar in, Planar out, int frames) {
  if (!inputBuffer) return;
  for (int c = 0; c < outChannels; ++c) {
    for (int f = 0; f < frames; ++f) out[c][f] = SilenceIfNotAudio(in[c][f]);
  }
  QuorelDsp::DoProcess(out, out, frames);
}

bool QuorelDspPlayback::Build(const EngineConfig& config) {
  const auto* format = std::get_if<PlaybackEngineConfig>(&config);
  if (!format || !QuorelDsp::Build(config)) return false;
  inChannels = static_cast<int>(format->inChannels);
  outChannels = static_cast<int>(format->outChannels);
  sampleRate = static_cast<int>(format->sampleRate);

  inputBuffer = CreateInputBuffer();
  outputBuffer = CreateOutputBuffer();
  inputBuffer->ReserveFrames(kPieceFrames + frameSize);
  outputBuffer->ReserveFrames(kPieceFrames + frameSize);
  planarIn = AllocPlanar(inChannels, frameSize);
  planarOut = AllocPlanar(outChannels, frameSize);
  return true;
}

void QuorelDspPlayback::Release() {
  inputBuffer.reset();
  outputBuffer.reset();
  FreePlanar(planarIn);
  FreePlanar(planarOut);
  QuorelDsp::Release();
}

int32_t QuorelDspPlayback::OnSetParameter(const DspMessage& msg) {
  return ControlDumpOrForward(msg, DspMessageId::PlaybackDumpControl);
}

std::unique_ptr<AudioProcessChain> ProjectQuorelDspPlayback::CreateProcessChain() {
  return std::make_unique<ProjectPlaybackAudioProcessChain>(
      std::make_unique<PlaybackAudioProcessChainProvider>());
}

std::unique_ptr<PlaybackInputAudioBuffer> ProjectQuorelDspPlayback::CreateInputBuffer() {
  return std::make_unique<PlaybackInputAudioBuffer>(inChannels, sampleFormat);
}

std::unique_ptr<PlaybackOutputAudioBuffer> ProjectQuorelDspPlayback::CreateOutputBuffer() {
  return MakePrimedOutputBuffer(outChannels);
}

QuorelDspPlayback* PlaybackEngineCreate(uint32_t inChannels, uint32_t outChannels,
                                        uint32_t sampleRate) {
  return CreateEngine<ProjectQuorelDspPlayback>(
      PlaybackEngineConfig{inChannels, outChannels, sampleRate});
}

int32_t PlaybackEngineDestroy(QuorelDspPlayback* engine) {
  DestroyEngine(engine);
  return 0;
}

int32_t PlaybackEngineProcess(QuorelDspPlayback* engine, const float* in, float* out, int frames) {
  if (engine) engine->ProcessInterleaved(in, out, frames);
  return 0;
}

int32_t PlaybackEngineSetParameter(QuorelDspPlayback* engine, const void* block) {
  if (!engine) return 0;
  if (IdOfBlock(block) == DspMessageId::ReinitSampleRate) {
    const PlaybackEngineConfig stereo{2, 2, ReadBlock<ValueBlock>(block).value};
    if (stereo.IsSupported()) engine->Reinit(stereo);
  } else {
    engine->SetParameter(block);
  }
  return 0;
}

int32_t PlaybackEngineGetParameter(QuorelDspPlayback* engine, void* block) {
  if (IdOfBlock(block) == DspMessageId::GetSpkVersion) {
    WriteVersionText(block, PlaybackEngineGetVersion());
  } else if (engine) {
    engine->GetParameter(block);
  }
  return 0;
}

const char* PlaybackEngineGetVersion() { return "QUOREL DSP SPK version: 01.01.01_Rel"; }

}  // namespace quorel
