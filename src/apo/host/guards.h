// Owners for Windows resources.
#pragma once

#include <objbase.h>

#include <memory>
#include <utility>

namespace quorel {

// Re-entrant; use it with std::lock_guard. Creating one cannot fail on any Windows that has APOs.
class CriticalSection {
 public:
  CriticalSection() { InitializeCriticalSection(&section); }
  ~CriticalSection() { DeleteCriticalSection(&section); }

  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  void lock() { EnterCriticalSection(&section); }
  void unlock() { LeaveCriticalSection(&section); }

 private:
  CRITICAL_SECTION section{};
};

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

// One counted reference to a COM object.
template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(T* object) : object(object) {
    if (object) object->AddRef();
  }
  CComPtr(const CComPtr& other) : CComPtr(other.object) {}
  CComPtr& operator=(CComPtr other) {
    std::swap(object, other.object);
    return *this;
  }
  ~CComPtr() {
    if (object) object->Release();
  }

  operator T*() const { return object; }
  T* operator->() const { return object; }

  // Lets go of what it holds, and is then the out parameter of a call that hands over a reference.
  T** Receive() {
    *this = nullptr;
    return &object;
  }
  void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

 private:
  T* object = nullptr;
};

}  // namespace quorel
