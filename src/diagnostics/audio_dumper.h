// A dumper takes copies of audio buffers and hands them, 50 at a time, to a thread of its own, so
// that the producer never waits for a disk.
//
// A run lasts from Enable to Disable. Every batch that was completed goes to the writer, and the
// buffers of an unfinished one are dropped. Only destruction waits for the writer, which for the
// registry's dumpers means DeleteAllDumpers: a process that exits without it may lose batches.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quorel {

using DumpChunk = std::vector<char>;
using DumpBatch = std::vector<DumpChunk>;

class AudioDumper {
 public:
  static constexpr size_t kBatchSize = 50;

  virtual ~AudioDumper() = default;

  // Any thread may call these three, and none of them waits for the writer. A dumper starts
  // disabled. Dump allocates, so it has no place on an audio thread but for debugging.
  virtual void Enable();
  virtual void Disable();
  virtual void Dump(const void* data, int32_t bytes);

 protected:
  // The concrete class has one of these as its last member. It is then the last to be built and the
  // first to be destroyed, and the thread only ever sees a whole dumper.
  class WriterThread {
   public:
    explicit WriterThread(AudioDumper& dumper);
    ~WriterThread();

   private:
    AudioDumper& dumper;
    std::thread thread;
  };

  // Both are called on the writer thread; BeginRun before the first batch of each run.
  virtual void BeginRun() {}
  virtual void WriteBatch(DumpBatch batch) = 0;

 private:
  struct FullBatch {
    uint64_t run;
    DumpBatch chunks;
  };

  void WriterLoop();
  std::optional<FullBatch> WaitForBatch();
  void EndWriterLoop();

  std::atomic<bool> enabled = false;

  std::mutex queueLock;  // Guards everything below.
  std::condition_variable queueSignal;
  DumpBatch queue;  // The batch being filled.
  std::deque<FullBatch> fullBatches;
  uint64_t run = 0;
  bool running = true;
};

}  // namespace quorel
