/*
 * Runs an interleaved stream through a two-channel engine, in place. Process cuts a block into
 * pieces that fit the stack buffers. For each piece RunEngine replaces the first two channels, and
 * DelayOtherChannels then passes any others through a ring. SetChannels must come first, as the
 * channel count is the stride of every loop.
 */
#include "apo/capture_stream.h"

#include <algorithm>
#include <array>
#include <new>

namespace quorel {
namespace {

constexpr int kEngineChannels = 2;
constexpr int kPieceFrames = 128;
static_assert(kPieceFrames <= QuorelDspCapture::kReservedFrames);

}  // namespace

bool CaptureStream::SetChannels(int count) {
  if (count == channels) return true;
  try {
    // Allocated before `channels` changes, so that a failure leaves both as they were. The new
    // ring is all zeros, so delayPosition can stay where it is.
    delayed = std::vector<float>(size_t{kChainFrameSize} * std::max(count - kEngineChannels, 0));
  } catch (const std::bad_alloc&) {
    return false;
  }
  channels = count;
  return true;
}

void CaptureStream::Process(QuorelDspCapture& engine, float* samples, int frames) {
  while (frames > 0) {
    // A block of 300 frames runs as 128, 128 and 44.
    const int n = std::min(frames, kPieceFrames);
    RunEngine(engine, samples, n);
    if (!delayed.empty()) DelayOtherChannels(samples, n);
    samples += ptrdiff_t{n} * channels;
    frames -= n;
  }
}

void CaptureStream::RunEngine(QuorelDspCapture& engine, float* samples, int frames) const {
  std::array<float, kPieceFrames> reference{}, microphone{};
  for (ptrdiff_t f = 0; f < frames; ++f) {
    reference[f] = samples[f * channels];
    microphone[f] = samples[f * channels + 1];
  }

  std::array<float, size_t{kEngineChannels} * kPieceFrames> out{};
  CaptureEngineProcess(&engine, reference.data(), microphone.data(), out.data(), frames);
  for (ptrdiff_t f = 0; f < frames; ++f) {
    std::copy_n(&out[f * kEngineChannels], kEngineChannels, &samples[f * channels]);
  }
}

void CaptureStream::DelayOtherChannels(float* samples, int frames) {
  const size_t others = channels - kEngineChannels;
  for (int f = 0; f < frames; ++f, samples += channels) {
    // One swap does both halves of the delay: the frame stored kChainFrameSize frames ago comes
    // out as the new one goes in.
    std::swap_ranges(samples + kEngineChannels, samples + channels,
                     &delayed[delayPosition * others]);
    delayPosition = (delayPosition + 1) % kChainFrameSize;
  }
}

}  // namespace quorel
