// The registry of named dumpers, which the engines' dump messages start and stop. The product
// itself registers none: a developer adds one where some audio needs looking at.
//
// FindDumper, StartDump and StopDump may run at the same time on any threads. GetOrCreateDumper and
// DeleteAllDumpers must have the registry to themselves.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "diagnostics/audio_dumper.h"

namespace quorel {

// Addresses every dumper.
inline constexpr std::string_view AllDumpersName = "all";

class AudioDumperClient {
 public:
  // The one registry of the process.
  static AudioDumperClient& GetInstance();

  ~AudioDumperClient() { DeleteAllDumpers(); }

  // A new dumper starts stopped and writes to directory\name.raw. Null if that path is too long.
  AudioDumper* GetOrCreateDumper(const std::string& name, const std::string& directory);
  AudioDumper* FindDumper(std::string_view name) const;

  // A name without a dumper is ignored.
  void StartDump(std::string_view name) const;
  void StopDump(std::string_view name) const;

  // Waits until the completed batches are written. Nothing does that at process exit.
  void DeleteAllDumpers();

 private:
  void ForEachAddressed(std::string_view name, void (AudioDumper::*operation)()) const;

  std::map<std::string, std::unique_ptr<AudioDumper>, std::less<>> dumpers;
};

}  // namespace quorel
