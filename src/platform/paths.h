// Paths are written the Windows way, with backslashes, on every system.
#pragma once

#include <string>

namespace quorel {

// The same path as this system's file functions want it.
std::string NativePath(std::string path);

// Creates a directory and any missing parents. A failure is not reported.
void MakeDirectories(const std::string& path);

}  // namespace quorel
