// An owning pointer to something that has a Create and a Destroy function.
#pragma once

#include <memory>

namespace quorel {

template <auto Destroy>
struct DestroyWith {
  void operator()(auto* object) const { Destroy(object); }
};

template <class T, auto Destroy>
using Owned = std::unique_ptr<T, DestroyWith<Destroy>>;

}  // namespace quorel
