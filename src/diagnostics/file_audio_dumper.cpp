#include "diagnostics/file_audio_dumper.h"

#include "platform/paths.h"

namespace quorel {

std::unique_ptr<FileAudioDumper> FileAudioDumper::Create(const std::string& path) {
  if (path.size() > kMaxPathLength) return nullptr;
  return std::unique_ptr<FileAudioDumper>(new FileAudioDumper(path));
}

FileAudioDumper::FileAudioDumper(std::string filePath) : path(std::move(filePath)) {
  // Unbuffered. The registry is never destroyed, so nothing would flush a buffer at exit; and after
  // a failed write a buffer would repeat the part that did reach the file.
  file.rdbuf()->pubsetbuf(nullptr, 0);
  MakeDirectoryOf(path);
}

void FileAudioDumper::BeginRun() { file.close(); }

void FileAudioDumper::WriteBatch(DumpBatch batch) {
  if (!file.is_open()) file.open(NativePath(path), std::ios::binary | std::ios::trunc);
  if (!file.is_open()) return;
  file.clear();  // A failed write ends its own batch, not the run.
  for (const DumpChunk& chunk : batch) file.write(chunk.data(), std::ssize(chunk));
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
