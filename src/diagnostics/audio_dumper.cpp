#include "diagnostics/audio_dumper.h"

#include <utility>

namespace quorel {

void AudioDumper::Enable() { enabled = true; }

void AudioDumper::Disable() {
  const std::lock_guard lock(queueLock);
  enabled = false;
  queue.clear();
  ++run;
}

void AudioDumper::Dump(const void* data, int32_t bytes) {
  if (!enabled || bytes < 0) return;
  {
    const std::lock_guard lock(queueLock);
    if (!enabled) return;  // The run ended while this call waited for the lock.
    const auto* first = static_cast<const char*>(data);
    queue.emplace_back(first, first + bytes);
    if (queue.size() < kBatchSize) return;
    fullBatches.push_back({run, std::exchange(queue, {})});
  }
  queueSignal.notify_one();
}

void AudioDumper::WriterLoop() {
  std::optional<uint64_t> lastRun;
  while (std::optional<FullBatch> batch = WaitForBatch()) {
    if (std::exchange(lastRun, batch->run) != batch->run) BeginRun();
    WriteBatch(std::move(batch->chunks));
  }
}

// Nothing once the dumper is being destroyed and every full batch has been taken.
std::optional<AudioDumper::FullBatch> AudioDumper::WaitForBatch() {
  std::unique_lock lock(queueLock);
  queueSignal.wait(lock, [this] { return !fullBatches.empty() || !running; });
  if (fullBatches.empty()) return std::nullopt;
  FullBatch batch = std::move(fullBatches.front());
  fullBatches.pop_front();
  return batch;
}

void AudioDumper::EndWriterLoop() {
  enabled = false;
  {
    const std::lock_guard lock(queueLock);
    running = false;
  }
  queueSignal.notify_all();
}

AudioDumper::WriterThread::WriterThread(AudioDumper& dumper)
    : dumper(dumper), thread(&AudioDumper::WriterLoop, &dumper) {}

AudioDumper::WriterThread::~WriterThread() {
  dumper.EndWriterLoop();
  thread.join();
}

}  // namespace quorel
