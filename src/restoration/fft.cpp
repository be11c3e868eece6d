#include "restoration/fft.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "dsp/lanes.h"

namespace quorel {
namespace {

constexpr uint32_t kRealPoints = 1024;

// Not quite std::numbers::pi times two; the twiddles, and so the samples, follow from this value.
constexpr double kTwoPi = 6.28318530717959;

// Walks round the unit circle from 1 in steps of `angle`. It adds a small difference each time,
// rather than multiplying by a factor near 1, so that rounding errors stay small.
struct Twiddle {
  explicit Twiddle(double angle) : stepIm(std::sin(angle)) {
    const double halfSine = std::sin(0.5 * angle);
    stepRe = -2 * halfSine * halfSine;
  }

  void Advance() {
    const double oldRe = re;
    re += re * stepRe - im * stepIm;
    im += im * stepRe + oldRe * stepIm;
  }

  double re = 1, im = 0;
  double stepRe = 0, stepIm;
};

void ReverseBits(float* data, size_t points) {
  for (size_t i = 0, j = 0; i < points; ++i) {
    if (j > i) {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
    size_t bit = points / 2;
    for (; j & bit; bit /= 2) j ^= bit;
    j |= bit;
  }
}

// a, b = a + w * b, a - w * b, with the real part in lane 0 and the imaginary part in lane 1.
void Butterfly(float* a, float* b, const Twiddle& w) {
  const WideLanes wide = Widen(Pair(b[0], b[1]));
  const Lanes turned = Narrow(w.re * wide + Pair(-w.im, w.im) * Pair(wide[1], wide[0]));
  const Lanes kept = Pair(a[0], a[1]);
  const Lanes sum = kept + turned;
  const Lanes difference = kept - turned;
  a[0] = sum[0];
  a[1] = sum[1];
  b[0] = difference[0];
  b[1] = difference[1];
}

// The real transform is a complex one of half the size, with the even samples as real parts and the
// odd ones as imaginary parts. This untangles the two (or tangles them, for the inverse).
void Untangle(float* data, bool forward) {
  const float c = forward ? -0.5f : 0.5f;
  Twiddle w((forward ? 2 : -2) * std::numbers::pi / kRealPoints);
  for (size_t k = 1; k < kRealPoints / 4; ++k) {
    w.Advance();
    float* low = data + 2 * k;
    float* high = data + kRealPoints - 2 * k;
    const float evenRe = 0.5f * (low[0] + high[0]);
    const float evenIm = 0.5f * (low[1] - high[1]);
    const float oddRe = -(c * (low[1] + high[1]));
    const float oddIm = c * (low[0] - high[0]);
    low[0] = Narrow(evenRe + w.re * oddRe - w.im * oddIm);
    low[1] = Narrow(evenIm + w.re * oddIm + w.im * oddRe);
    high[0] = Narrow(evenRe - w.re * oddRe + w.im * oddIm);
    high[1] = Narrow(-evenIm + w.re * oddIm + w.im * oddRe);
  }

  const float scale = forward ? 1.0f : 0.5f;
  const float first = data[0];
  data[0] = scale * (first + data[1]);
  data[1] = scale * (first - data[1]);
}

}  // namespace

void ComplexFftZeroBased(float* data, uint32_t nn, int32_t isign) {
  ReverseBits(data, nn);
  for (size_t span = 1; span < nn; span *= 2) {
    Twiddle w(isign * (kTwoPi / static_cast<double>(2 * span)));
    for (size_t offset = 0; offset < span; ++offset, w.Advance()) {
      for (size_t i = offset; i < nn; i += 2 * span) {
        Butterfly(data + 2 * i, data + 2 * (i + span), w);
      }
    }
  }
}

void RealFft1024ZeroBased(float* data, int32_t isign) {
  const bool forward = isign == kFftForward;
  if (forward) ComplexFftZeroBased(data, kRealPoints / 2, kFftForward);
  Untangle(data, forward);
  if (!forward) ComplexFftZeroBased(data, kRealPoints / 2, kFftInverse);
}

void TwoRealFftZeroBased(const float* data1, const float* data2, float* fft1, float* fft2,
                         uint32_t n) {
  const auto set = [](float* spectrum, size_t bin, float re, float im) {
    spectrum[2 * bin] = re;
    spectrum[2 * bin + 1] = im;
  };
  for (size_t j = 0; j < n; ++j) set(fft1, j, data1[j], data2[j]);
  ComplexFftZeroBased(fft1, n, kFftForward);

  // A real signal's spectrum is conjugate symmetric, which is enough to tell the two apart.
  set(fft2, 0, fft1[1], 0);
  fft1[1] = 0;
  for (size_t bin = 1; bin <= n / 2; ++bin) {
    const size_t mirror = n - bin;
    const float reSum = 0.5f * (fft1[2 * bin] + fft1[2 * mirror]);
    const float reDifference = 0.5f * (fft1[2 * bin] - fft1[2 * mirror]);
    const float imSum = 0.5f * (fft1[2 * bin + 1] + fft1[2 * mirror + 1]);
    const float imDifference = 0.5f * (fft1[2 * bin + 1] - fft1[2 * mirror + 1]);
    set(fft1, bin, reSum, imDifference);
    set(fft1, mirror, reSum, -imDifference);
    set(fft2, bin, imSum, -reDifference);
    set(fft2, mirror, imSum, reDifference);
  }
}

}  // namespace quorel
