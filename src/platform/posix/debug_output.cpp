#include "platform/debug_output.h"

#include <cstdio>

namespace quorel {

void WriteDebugOutput(const char* text) { std::fputs(text, stderr); }

}  // namespace quorel
