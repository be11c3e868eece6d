// The one loop behind every element-wise vector primitive.
#pragma once

#include <array>
#include <cstddef>

namespace quorel {

// An array operand: an address, or a std::array standing for the address of its first element.
struct VecIn {
  VecIn(const float* data) : data(data) {}
  template <size_t N>
  VecIn(const std::array<float, N>& array) : data(array.data()) {}

  const float* data;
};

struct VecOut {
  VecOut(float* data) : data(data) {}
  template <size_t N>
  VecOut(std::array<float, N>& array) : data(array.data()) {}

  operator VecIn() const { return data; }

  float* data;
};

// out[i] = formula(in[i]...), as if one element at a time in ascending order, however the arrays
// overlap. The loop promises the compiler nothing about aliasing; it checks at run time and uses
// vector instructions wherever they give the same result.
template <class Formula, class... Inputs>
void VecMap(Formula formula, VecOut out, int n, Inputs... in) {
  for (int i = 0; i < n; ++i) out.data[i] = formula(in.data[i]...);
}

}  // namespace quorel
