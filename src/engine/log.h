// The only log: lines to the debugger's output.
#pragma once

namespace quorel {

// Writes "[QuorelDsp] " and the message, cut after 1023 characters. It adds no newline, allocates
// nothing, and may be called from any thread.
[[gnu::format(printf, 1, 2)]] void DspLog(const char* format, ...);

}  // namespace quorel
