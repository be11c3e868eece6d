#include "platform/paths.h"

#include <windows.h>

namespace quorel {

std::string NativePath(std::string path) { return path; }

// Not std::filesystem: it reads narrow paths as UTF-8, and throws on those that are not, while the
// file streams read them in the system's code page.
void MakeDirectories(const std::string& path) {
  for (size_t end = 0; end != std::string::npos;) {
    end = path.find_first_of("\\/", end + 1);
    CreateDirectoryA(path.substr(0, end).c_str(), nullptr);
  }
}

}  // namespace quorel
