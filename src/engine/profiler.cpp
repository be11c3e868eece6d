#include "engine/profiler.h"

#include <chrono>

#include "engine/log.h"

namespace quorel {

uint32_t Profiler::MonotonicMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Profiler::Reserve(std::string_view name) {
  EntryOf(name);
  names.reserve(timings.size());
}

void Profiler::Start(std::string_view name) {
  const auto entry = EntryOf(name);
  std::optional<ProfilerTiming>& timing = entry->second;
  if (!timing) {
    timing.emplace();
    names.emplace_back(entry);
  }
  timing->startMs = clock();
}

void Profiler::Stop(std::string_view name) {
  ProfilerTiming& timing = TimingOf(name);
  timing.totalMs += clock() - timing.startMs;
}

void Profiler::Reset() {
  names.clear();
  for (auto& [name, timing] : timings) timing.reset();
}

void Profiler::Print() const {
  for (const auto& entry : names) {
    DspLog("%s: %d\n", entry->first.c_str(), static_cast<int32_t>(entry->second->totalMs));
  }
}

int32_t Profiler::GetTotal(std::string_view name) {
  return static_cast<int32_t>(TimingOf(name).totalMs);
}

Profiler::Timings::iterator Profiler::EntryOf(std::string_view name) {
  const auto entry = timings.find(name);
  return entry != timings.end() ? entry : timings.emplace(name, std::nullopt).first;
}

ProfilerTiming& Profiler::TimingOf(std::string_view name) {
  std::optional<ProfilerTiming>& timing = EntryOf(name)->second;
  return timing ? *timing : timing.emplace();
}

}  // namespace quorel
