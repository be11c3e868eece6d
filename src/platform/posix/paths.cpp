#include "platform/paths.h"

#include <algorithm>
#include <filesystem>

namespace quorel {

std::string NativePath(std::string path) {
  std::ranges::replace(path, '\\', '/');
  return path;
}

void MakeDirectories(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(NativePath(path), ignored);
}

}  // namespace quorel
