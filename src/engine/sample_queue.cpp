#include "engine/sample_queue.h"

#include <algorithm>

namespace quorel {

void SampleQueue::Reserve(size_t count) {
  if (count > storage.size()) storage.resize(count);
}

std::span<float> SampleQueue::Append(size_t count) {
  if (back + count > storage.size()) {
    std::shift_left(storage.data(), storage.data() + back, static_cast<ptrdiff_t>(front));
    back = Size();
    front = 0;
    Reserve(back + count);
  }
  back += count;
  return std::span(storage).subspan(back - count, count);
}

std::span<const float> SampleQueue::Take(size_t count) {
  const auto taken = std::span(storage).subspan(front, std::min(count, Size()));
  front += taken.size();
  return taken;
}

}  // namespace quorel
