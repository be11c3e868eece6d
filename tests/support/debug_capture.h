// Listens in on the debugger output.
#pragma once

#include <functional>
#include <string>

namespace quorel::test {

// Runs `action` and returns what it wrote there.
std::string DebugOutputOf(const std::function<void()>& action);

}  // namespace quorel::test
