// Reference counting, interface lookup and aggregation for our COM classes.
//
// A class derives from CComObjectRootEx and from its interfaces, and lists those in a static
// InterfaceMap(). It leaves IUnknown's methods pure, for CComObject or CComAggObject to supply.
#pragma once

#include <objbase.h>

#include <atomic>
#include <new>
#include <span>

namespace quorel {

// While any lock is held the module's code is in use, and it must not be unloaded.
void LockModule();
void UnlockModule();
bool IsModuleLocked();

struct CComMultiThreadModel {
  using Counter = std::atomic<ULONG>;
};

// Goes first among the bases, so that its lock on the module is the last thing to go.
template <class ThreadModel>
class CComObjectRootEx {
 public:
  CComObjectRootEx(const CComObjectRootEx&) = delete;
  CComObjectRootEx& operator=(const CComObjectRootEx&) = delete;

  // Runs before destruction begins, while other threads can still safely call the object. A class
  // hides it with its own, to cut off whoever holds a pointer without a reference.
  void FinalRelease() {}

  ULONG InternalAddRef() { return ++references; }

  // At 0 the count is parked far away, so that a reference taken and dropped during FinalRelease
  // does not destroy the object a second time.
  ULONG InternalRelease() {
    const ULONG left = --references;
    if (left == 0) references = 0x40000000;
    return left;
  }

 protected:
  CComObjectRootEx() { LockModule(); }
  ~CComObjectRootEx() { UnlockModule(); }

 private:
  typename ThreadModel::Counter references = 0;
};

template <class T>
struct InterfaceEntry {
  const IID* iid;
  IUnknown* (*cast)(T& object);
};

template <class T, class Interface>
constexpr InterfaceEntry<T> MapInterface(const IID& iid) {
  return {&iid, [](T& object) -> IUnknown* { return static_cast<Interface*>(&object); }};
}

// The first entry of the map also answers for IUnknown.
template <class T>
HRESULT QueryInterfaceMap(T& object, REFIID iid, void** result) {
  if (!result) return E_POINTER;
  for (const InterfaceEntry<T>& entry : T::InterfaceMap()) {
    if (iid != *entry.iid && iid != IID_IUnknown) continue;
    IUnknown* found = entry.cast(object);
    found->AddRef();
    *result = found;
    return S_OK;
  }
  *result = nullptr;
  return E_NOINTERFACE;
}

// An object that stands alone.
template <class T>
class CComObject final : public T {
 public:
  using T::T;

  HRESULT QueryInterface(REFIID iid, void** result) override {
    return QueryInterfaceMap<T>(*this, iid, result);
  }

  ULONG AddRef() override { return this->InternalAddRef(); }

  ULONG Release() override {
    if (const ULONG left = this->InternalRelease()) return left;
    this->FinalRelease();
    delete this;
    return 0;
  }
};

// An object inside an aggregate. This IUnknown is the outer object's private handle on it; every
// other interface takes its identity and its lifetime from the outer object.
template <class T>
class CComAggObject final : public IUnknown {
 public:
  explicit CComAggObject(IUnknown& outer) : contained(outer) {}

  HRESULT QueryInterface(REFIID iid, void** result) override {
    if (!result || iid != IID_IUnknown) return QueryInterfaceMap<T>(contained, iid, result);
    AddRef();
    *result = static_cast<IUnknown*>(this);
    return S_OK;
  }

  ULONG AddRef() override { return contained.InternalAddRef(); }

  ULONG Release() override {
    if (const ULONG left = contained.InternalRelease()) return left;
    contained.FinalRelease();
    delete this;
    return 0;
  }

 private:
  struct Contained final : T {
    explicit Contained(IUnknown& outer) : outer(outer) {}

    HRESULT QueryInterface(REFIID iid, void** result) override {
      return outer.QueryInterface(iid, result);
    }
    ULONG AddRef() override { return outer.AddRef(); }
    ULONG Release() override { return outer.Release(); }

    IUnknown& outer;
  };

  Contained contained;
};

// Makes a CComObject or a CComAggObject and asks it for an interface.
template <class Object, class... Arguments>
HRESULT CreateAndQuery(REFIID iid, void** result, Arguments&... arguments) {
  *result = nullptr;
  auto* object = new (std::nothrow) Object(arguments...);
  if (!object) return E_OUTOFMEMORY;
  object->AddRef();
  const HRESULT status = object->QueryInterface(iid, result);
  object->Release();
  return status;
}

// Gives a class its identifier and the function by which its class factory makes one.
template <class T, const CLSID* Id>
struct CComCoClass {
  static constexpr const CLSID& GetObjectCLSID() { return *Id; }

  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** result) {
    if (!result) return E_POINTER;
    if (!outer) return CreateAndQuery<CComObject<T>>(iid, result);
    if (iid == IID_IUnknown) return CreateAndQuery<CComAggObject<T>>(iid, result, *outer);
    *result = nullptr;
    return CLASS_E_NOAGGREGATION;
  }
};

}  // namespace quorel
