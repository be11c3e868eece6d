/*
 * Captures stderr through GoogleTest while the action runs, and returns the captured text.
 */
#include "support/debug_capture.h"

#include <gtest/gtest.h>

namespace quorel::test {

std::string DebugOutputOf(const std::function<void()>& action) {
  testing::internal::CaptureStderr();
  action();
  return testing::internal::GetCapturedStderr();
}

}  // namespace quorel::test
