// The speaker path: interleaved audio of any length goes through the playback chain and comes back
// one block, 64 frames, later.
//
// In ProcessInterleaved as in the planar Process, a sample that is subnormal, not finite or
// absurdly large counts as 0.
#pragma once

#include "engine/owned.h"
#include "engine/planar_block.h"
#include "engine/quorel_dsp.h"

namespace quorel {

class QuorelDspPlayback : public QuorelDsp {
 public:
  // `in` and `out` are in the engine's sample format and may be the same buffer. Allocates
  // nothing. Returns `frames`.
  int ProcessInterleaved(const void* in, void* out, int frames);

 protected:
  bool Build(const EngineConfig& config) override;
  void Release() override;
  void DoProcess(ConstPlanar in, Planar out, int frames) override;
  int32_t OnSetParameter(const DspMessage& msg) override;

  virtual std::unique_ptr<PlaybackInputAudioBuffer> CreateInputBuffer() = 0;
  virtual std::unique_ptr<PlaybackOutputAudioBuffer> CreateOutputBuffer() = 0;

  int inChannels = 0;
  int outChannels = 0;
  int sampleRate = 48000;

 private:
  void RunQueuedBlocks();

  PlanarBlock planarIn;
  PlanarBlock planarOut;
  std::unique_ptr<PlaybackInputAudioBuffer> inputBuffer;
  std::unique_ptr<PlaybackOutputAudioBuffer> outputBuffer;
};

// Float samples through the built-in modules.
class ProjectQuorelDspPlayback : public QuorelDspPlayback {
 public:
  ProjectQuorelDspPlayback() { sampleFormat = SampleFormat::Float32; }
  ~ProjectQuorelDspPlayback() override { Deinit(); }

 private:
  std::unique_ptr<AudioProcessChain> CreateProcessChain() override;
  std::unique_ptr<PlaybackInputAudioBuffer> CreateInputBuffer() override;
  std::unique_ptr<PlaybackOutputAudioBuffer> CreateOutputBuffer() override;
};

// Null for a format that PlaybackEngineConfig does not support, or if memory runs out.
QuorelDspPlayback* PlaybackEngineCreate(uint32_t inChannels, uint32_t outChannels,
                                        uint32_t sampleRate);

// These accept a null engine, and return 0.
int32_t PlaybackEngineDestroy(QuorelDspPlayback* engine);
int32_t PlaybackEngineProcess(QuorelDspPlayback* engine, const float* in, float* out, int frames);
int32_t PlaybackEngineSetParameter(QuorelDspPlayback* engine, const void* block);
int32_t PlaybackEngineGetParameter(QuorelDspPlayback* engine, void* block);

const char* PlaybackEngineGetVersion();

using OwnedPlaybackEngine = Owned<QuorelDspPlayback, PlaybackEngineDestroy>;

}  // namespace quorel
