#include "platform/debug_output.h"

#include <windows.h>

namespace quorel {

void WriteDebugOutput(const char* text) { OutputDebugStringA(text); }

}  // namespace quorel
