// Adds up the time spent in named sections of code, in whole milliseconds.
//
// It has no lock: its owner's serves. A name that has been reserved or used before allocates
// nothing, even after a Reset, so it can stay on the audio thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorel {

// Both wrap around, which leaves differences right.
struct ProfilerTiming {
  uint32_t startMs = 0;
  uint32_t totalMs = 0;
};

class Profiler {
 public:
  using Clock = uint32_t (*)();
  static uint32_t MonotonicMs();

  explicit Profiler(Clock clock = MonotonicMs) : clock(clock) {}

  Profiler(const Profiler&) = delete;
  Profiler& operator=(const Profiler&) = delete;

  // Makes room for a section without starting it.
  void Reserve(std::string_view name);

  void Start(std::string_view name);
  void Stop(std::string_view name);
  void Reset();

  // Logs each section's total, in the order in which they were first started.
  void Print() const;
  int32_t GetTotal(std::string_view name);

 private:
  // An empty timing is a name that is reserved, or remembered from before the last Reset.
  using Timings = std::map<std::string, std::optional<ProfilerTiming>, std::less<>>;

  Timings::iterator EntryOf(std::string_view name);
  ProfilerTiming& TimingOf(std::string_view name);

  Clock clock;
  Timings timings;
  std::vector<Timings::const_iterator> names;
};

}  // namespace quorel
