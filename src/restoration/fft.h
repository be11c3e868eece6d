// Radix-2 FFTs, in place and unscaled, on single-precision data with double-precision twiddles.
//
// Complex points are interleaved, real part first. The forward transform (isign +1) has the
// POSITIVE exponent, so a sine comes out with a positive imaginary part.
#pragma once

#include <cstdint>

namespace quorel {

inline constexpr int32_t kFftForward = 1;
inline constexpr int32_t kFftInverse = -1;

// `nn` complex points, a power of two. Forward then inverse gives nn times the input.
void ComplexFftZeroBased(float* data, uint32_t nn, int32_t isign);

// 1024 real samples to and from a packed spectrum: DC, Nyquist, then bins 1 to 511 as complex
// points. Any isign but 1 is the inverse. Forward then inverse gives 512 times the input.
void RealFft1024ZeroBased(float* data, int32_t isign);

// The spectra of two arrays of n real samples, n complex points each, for the price of one.
void TwoRealFftZeroBased(const float* data1, const float* data2, float* fft1, float* fft2,
                         uint32_t n);

// The same for arrays whose element 0 is a placeholder, so that their data start at index 1.

inline void ComplexFft(float* data, uint32_t nn, int32_t isign) {
  ComplexFftZeroBased(data + 1, nn, isign);
}

inline void RealFft1024(float* data, int32_t isign) { RealFft1024ZeroBased(data + 1, isign); }

inline void TwoRealFft(const float* data1, const float* data2, float* fft1, float* fft2,
                       uint32_t n) {
  TwoRealFftZeroBased(data1 + 1, data2 + 1, fft1 + 1, fft2 + 1, n);
}

}  // namespace quorel
