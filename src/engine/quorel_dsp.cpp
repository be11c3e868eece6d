#include "engine/quorel_dsp.h"

#include <algorithm>
#include <exception>

#include "diagnostics/audio_dumper_client.h"
#include "diagnostics/dsp_host.h"
#include "platform/float_mode.h"

namespace quorel {
namespace {

void ControlDump(const DumpControlBlock& block) {
  const std::string_view name(block.name, std::ranges::find(block.name, '\0'));
  AudioDumperClient& registry = AudioDumperClient::GetInstance();
  if (block.enable) {
    registry.StartDump(name);
  } else {
    registry.StopDump(name);
  }
}

}  // namespace

QuorelDsp::~QuorelDsp() {
  StopHost();
  QuorelDsp::Release();
}

bool QuorelDsp::Init(const EngineConfig& config) {
  StopHost();
  initialised = Reinit(config);
  if (initialised && host) host->Start(this);
  return initialised;
}

void QuorelDsp::Deinit() {
  StopHost();
  Release();
  initialised = false;
}

// Whatever building an engine can throw is caught here. That includes the lock: MinGW's std::mutex
// allocates when it is first taken, and throws if it cannot.
bool QuorelDsp::Reinit(const EngineConfig& config) {
  std::unique_lock lock(engineLock, std::defer_lock);
  try {
    lock.lock();
    Release();
    return Build(config);
  } catch (const std::exception&) {
    Release();
    return false;
  }
}

void QuorelDsp::AttachHost(DspHost* newHost) {
  StopHost();
  host = newHost;
  if (initialised && host) host->Start(this);
}

void QuorelDsp::Process(ConstPlanar in, Planar out, int frames) {
  const std::lock_guard lock(engineLock);
  const ScopedFlushSubnormals floatMode;
  DoProcess(in, out, frames);
}

int32_t QuorelDsp::SetParameter(const DspMessage& msg) {
  const std::lock_guard lock(engineLock);
  return OnSetParameter(msg);
}

int32_t QuorelDsp::GetParameter(const DspMessage& msg) {
  const std::lock_guard lock(engineLock);
  return OnGetParameter(msg);
}

int32_t QuorelDsp::SetParameter(const void* block) {
  // Sets and gets share one message record; only a get handler writes through it.
  return SetParameter(DspMessage{IdOfBlock(block), const_cast<void*>(block)});
}

int32_t QuorelDsp::GetParameter(void* block) {
  return GetParameter(DspMessage{IdOfBlock(block), block});
}

bool QuorelDsp::Build(const EngineConfig& config) {
  chain = CreateProcessChain();
  if (!chain->Init(config)) return false;
  frameSize = chain->GetFrameSize();
  return true;
}

void QuorelDsp::Release() {
  if (chain) chain->Deinit();
  chain.reset();
}

void QuorelDsp::DoProcess(ConstPlanar in, Planar out, int frames) {
  if (chain) chain->Process(in, out, frames);
}

int32_t QuorelDsp::OnSetParameter(const DspMessage& msg) {
  return chain ? chain->SetParameter(msg) : 0;
}

int32_t QuorelDsp::OnGetParameter(const DspMessage& msg) {
  return chain ? chain->GetParameter(msg) : 0;
}

int32_t QuorelDsp::ControlDumpOrForward(const DspMessage& msg, DspMessageId dumpId) {
  if (msg.id == dumpId) {
    ControlDump(ReadBlock<DumpControlBlock>(msg.block));
  } else {
    QuorelDsp::OnSetParameter(msg);
  }
  return 0;
}

std::unique_ptr<OutputAudioBuffer> QuorelDsp::MakePrimedOutputBuffer(int channels) const {
  auto buffer = std::make_unique<OutputAudioBuffer>(channels, sampleFormat);
  buffer->AppendSilence(frameSize);
  return buffer;
}

void QuorelDsp::StopHost() {
  if (host) host->Stop();
}

void DestroyEngine(QuorelDsp* engine) {
  if (engine) engine->Deinit();
  delete engine;
}

}  // namespace quorel
