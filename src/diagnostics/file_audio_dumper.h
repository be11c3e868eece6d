// A dumper that writes to a raw file: the bytes as they were dumped, with no header. The first
// batch of each run empties the file. While it cannot be opened, batches are dropped in silence.
// A write that fails loses the rest of its batch; the next one goes on from what the file holds.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "diagnostics/audio_dumper.h"

namespace quorel {

class FileAudioDumper final : public AudioDumper {
 public:
  static constexpr size_t kMaxPathLength = 255;

  // Creates the file's directory as well. Null if the path is too long.
  static std::unique_ptr<FileAudioDumper> Create(const std::string& path);

 private:
  explicit FileAudioDumper(std::string filePath);

  void BeginRun() override;
  void WriteBatch(DumpBatch batch) override;

  const std::string path;
  std::ofstream file;  // Only the writer thread touches it.
  WriterThread writer{*this};
};

// The text before the last backslash; empty if there is none.
std::string DirectoryOf(const std::string& path);

void MakeDirectoryOf(const std::string& path);

}  // namespace quorel
