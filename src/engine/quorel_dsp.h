// The core of both engines: the chain, the engine lock and the routing of parameter messages.
//
// Processing and messages may come from different threads; the engine lock keeps them apart, and is
// always taken before the chain's. It does not protect Init, Deinit, AttachHost or destruction: the
// owner calls them while nobody else, the listener aside, is using the engine. All four stop the
// listener and wait for its thread, so they must not be called from one of its handlers.
#pragma once

#include <memory>
#include <mutex>

#include "engine/audio_buffer.h"
#include "engine/chain/process_chain.h"
#include "engine/engine_config.h"
#include "engine/messages.h"

namespace quorel {

class DspHost;

class QuorelDsp {
 public:
  // A concrete class calls Deinit in its destructor, so that the listener is stopped while the
  // engine is still whole.
  virtual ~QuorelDsp();

  // Builds the engine and then starts the listener. False if the chain refuses the configuration
  // or memory runs out.
  bool Init(const EngineConfig& config);

  // Stops the listener and then releases the engine. Harmless to repeat.
  void Deinit();

  // Rebuilds an engine that is in use, under the engine lock. The listener keeps running: it may be
  // waiting for that lock, or be the very caller. After a failure the engine processes nothing.
  bool Reinit(const EngineConfig& config);

  // The listener runs whenever the engine is initialised, from now on if it already is. It is not
  // owned and must outlive the engine. Null detaches.
  void AttachHost(DspHost* newHost);

  // Runs the chain on one planar block, with subnormal numbers counting as 0.
  void Process(ConstPlanar in, Planar out, int frames);

  // The status is the handler's. The forms that take a block read the id from it.
  int32_t SetParameter(const DspMessage& msg);
  int32_t GetParameter(const DspMessage& msg);
  int32_t SetParameter(const void* block);
  int32_t GetParameter(void* block);

 protected:
  // What Init and Deinit do apart from the listener. A subclass adds its buffers. Build may let
  // the standard library's failure to allocate through; Release then clears up what it left.
  virtual bool Build(const EngineConfig& config);
  virtual void Release();

  virtual std::unique_ptr<AudioProcessChain> CreateProcessChain() = 0;

  // These run under the engine lock, which is not recursive.
  virtual void DoProcess(ConstPlanar in, Planar out, int frames);
  virtual int32_t OnSetParameter(const DspMessage& msg);
  virtual int32_t OnGetParameter(const DspMessage& msg);

  // Starts or stops a dumper if `msg` has this engine's `dumpId`; the chain gets everything else.
  int32_t ControlDumpOrForward(const DspMessage& msg, DspMessageId dumpId);

  // Primed with one block of silence, so that it never runs short however the input is cut.
  std::unique_ptr<OutputAudioBuffer> MakePrimedOutputBuffer(int channels) const;

  SampleFormat sampleFormat = SampleFormat::Int16;
  int frameSize = kChainFrameSize;
  std::mutex engineLock;

 private:
  void StopHost();

  std::unique_ptr<AudioProcessChain> chain;
  DspHost* host = nullptr;
  bool initialised = false;
};

// The body of both Create entry points. Null if the engine cannot be had.
template <class Engine>
Engine* CreateEngine(const EngineConfig& config) {
  std::unique_ptr<Engine> engine(new (std::nothrow) Engine);
  return engine && engine->Init(config) ? engine.release() : nullptr;
}

// The body of both Destroy entry points. Accepts null.
void DestroyEngine(QuorelDsp* engine);

}  // namespace quorel
