/*
 * Checks the log function and the profiler that prints through it, by catching the debug output
 * and comparing it word for word. The profiler gets a clock that the test moves by hand, which
 * makes the times exact.
 */
#include "engine/profiler.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/debug_capture.h"

namespace quorel::test {
namespace {

TEST(DspLog, TagsTheMessageAndCutsALongOne) {
  EXPECT_EQ(DebugOutputOf([] { DspLog("%d%s", 7, "!\n"); }), "[QuorelDsp] 7!\n");
  EXPECT_EQ(DebugOutputOf([] { DspLog("%s", std::string(3000, 'x').c_str()); }),
            "[QuorelDsp] " + std::string(1023, 'x'));
}

TEST(Profiler, AddsUpSectionsAcrossAWrapOfTheClockUntilReset) {
  static uint32_t now;
  // The first five milliseconds carry the clock from UINT32_MAX - 1 over zero to 3, and the
  // unsigned difference is still 5.
  now = UINT32_MAX - 1;
  Profiler profiler([] { return now; });
  const auto spend = [&](const char* name, uint32_t ms) {
    profiler.Start(name);
    now += ms;
    profiler.Stop(name);
  };
  const auto printed = [&] { return DebugOutputOf([&] { profiler.Print(); }); };

  spend("b", 5);
  spend("a", 1);
  spend("b", 2);
  profiler.Stop("never started");
  // Sections are listed in the order of their first start, and the two stretches of b add up to 7.
  EXPECT_EQ(printed(), "[QuorelDsp] b: 7\n[QuorelDsp] a: 1\n");

  profiler.Reset();
  EXPECT_EQ(profiler.GetTotal("b"), 0);
  spend("a", 3);
  EXPECT_EQ(printed(), "[QuorelDsp] a: 3\n");
}

}  // namespace
}  // namespace quorel::test
