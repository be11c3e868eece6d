#include "diagnostics/file_audio_dumper.h"

#include "platform/paths.h"

namespace quorel {

std::unique_ptr<FileAudioDumper> FileAudioDumper::Create(const std::string& path) {
  if (path.size() > kMaxPathLength) return nullptr;
  return std::unique_ptr<FileAudioDumper>(new FileAudioDumper(path));
}

FileAudioDumper::FileAudioDumper(std::string filePath) : path(std::move(filePath)) {
  MakeDirectoryOf(path);
}

void FileAudioDumper::BeginRun() { file.close(); }

void FileAudioDumper::WriteBatch(DumpBatch batch) {
  if (!file.is_open()) file.open(NativePath(path), std::ios::binary | std::ios::trunc);
  if (!file.is_open()) return;
  for (const DumpChunk& chunk : batch) file.write(chunk.data(), std::ssize(chunk));
  file.flush();  // The registry's dumpers are never destroyed, so nothing else would.
}

std::string DirectoryOf(const std::string& path) {
  const size_t end = path.rfind('\\');
  return end == std::string::npos ? std::string() : path.substr(0, end);
}

void MakeDirectoryOf(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  if (!directory.empty()) MakeDirectories(directory);
}

}  // namespace quorel
