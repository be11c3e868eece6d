#include "apo/host/com_object.h"

namespace quorel {
namespace {

std::atomic<LONG> moduleLocks = 0;

}  // namespace

void LockModule() { ++moduleLocks; }
void UnlockModule() { --moduleLocks; }
bool IsModuleLocked() { return moduleLocks != 0; }

}  // namespace quorel
