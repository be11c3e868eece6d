#include "support/debug_capture.h"

#include <windows.h>

#include <utility>

namespace quorel::test {
namespace {

std::string captured;

// OutputDebugStringA reaches a debugger by raising an exception that carries the text.
LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  if (record.ExceptionCode != DBG_PRINTEXCEPTION_C) return EXCEPTION_CONTINUE_SEARCH;
  captured += reinterpret_cast<const char*>(record.ExceptionInformation[1]);
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

std::string DebugOutputOf(const std::function<void()>& action) {
  void* handler = AddVectoredExceptionHandler(1, OnException);
  action();
  RemoveVectoredExceptionHandler(handler);
  return std::exchange(captured, {});
}

}  // namespace quorel::test
