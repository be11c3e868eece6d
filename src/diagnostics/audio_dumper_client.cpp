#include "diagnostics/audio_dumper_client.h"

#include "diagnostics/file_audio_dumper.h"

namespace quorel {

// Never destroyed: that would join the writer threads while the DLL unloads, under the loader's
// lock, which they need in order to end.
AudioDumperClient& AudioDumperClient::GetInstance() {
  static auto* const instance = new AudioDumperClient;
  return *instance;
}

AudioDumper* AudioDumperClient::GetOrCreateDumper(const std::string& name,
                                                  const std::string& directory) {
  if (AudioDumper* existing = FindDumper(name)) return existing;
  auto created = FileAudioDumper::Create(directory + "\\" + name + ".raw");
  if (!created) return nullptr;
  return dumpers.emplace(name, std::move(created)).first->second.get();
}

AudioDumper* AudioDumperClient::FindDumper(std::string_view name) const {
  const auto entry = dumpers.find(name);
  return entry == dumpers.end() ? nullptr : entry->second.get();
}

void AudioDumperClient::StartDump(std::string_view name) const {
  ForEachAddressed(name, &AudioDumper::Enable);
}

void AudioDumperClient::StopDump(std::string_view name) const {
  ForEachAddressed(name, &AudioDumper::Disable);
}

void AudioDumperClient::DeleteAllDumpers() {
  StopDump(AllDumpersName);
  dumpers.clear();
}

void AudioDumperClient::ForEachAddressed(std::string_view name,
                                         void (AudioDumper::*operation)()) const {
  for (const auto& [key, dumper] : dumpers) {
    if (name == AllDumpersName || name == key) (*dumper.*operation)();
  }
}

}  // namespace quorel
