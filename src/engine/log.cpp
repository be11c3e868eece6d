#include "engine/log.h"

#include <cstdarg>
#include <cstdio>

#include "platform/debug_output.h"

namespace quorel {

void DspLog(const char* format, ...) {
  char message[1024] = "";
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);

  char line[2048];
  std::snprintf(line, sizeof line, "[%s] %s", "QuorelDsp", message);
  WriteDebugOutput(line);
}

}  // namespace quorel
