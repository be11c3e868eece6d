// A first-in, first-out queue of samples that stays in one piece of memory, so that a whole block
// goes in or comes out as one span. It allocates only to grow beyond any size it has had.
#pragma once

#include <span>
#include <vector>

namespace quorel {

class SampleQueue {
 public:
  size_t Size() const { return back - front; }

  void Reserve(size_t count);

  // Adds `count` samples at the back, for the caller to fill.
  std::span<float> Append(size_t count);

  // Removes up to `count` samples from the front. They can be read until the next Append or
  // Reserve.
  std::span<const float> Take(size_t count);

 private:
  std::vector<float> storage;
  size_t front = 0;
  size_t back = 0;
};

}  // namespace quorel
