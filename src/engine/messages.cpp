#include "engine/messages.h"

#include <cstddef>

namespace quorel {

void WriteVersionText(void* block, const char* version) {
  char* text = static_cast<char*>(block) + offsetof(VersionBlock, text);
  std::strncpy(text, version, sizeof VersionBlock::text);
}

}  // namespace quorel
