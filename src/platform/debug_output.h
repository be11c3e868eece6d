// The debugger's output window on Windows; standard error elsewhere.
#pragma once

namespace quorel {

// Writes `text` as it stands. Any thread may call it.
void WriteDebugOutput(const char* text);

}  // namespace quorel
