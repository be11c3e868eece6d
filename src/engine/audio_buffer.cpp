#include "engine/audio_buffer.h"

#include <algorithm>

#include "engine/sample_conversion.h"

namespace quorel {

void AudioBuffer::Read(void* dst, int frames) {
  switch (sampleFormat) {
    case SampleFormat::Int16: return ReadInt16(static_cast<int16_t*>(dst), frames);
    case SampleFormat::Float32: return ReadFloat(static_cast<float*>(dst), frames);
  }
}

void AudioBuffer::Write(const void* src, int frames) {
  switch (sampleFormat) {
    case SampleFormat::Int16: return WriteInt16(static_cast<const int16_t*>(src), frames);
    case SampleFormat::Float32: return WriteFloat(static_cast<const float*>(src), frames);
  }
}

void AudioBuffer::AppendSilence(int frames) { std::ranges::fill(AppendFrames(frames), 0.0f); }

size_t AudioBuffer::SamplesIn(int frames) const {
  return frames < 1 ? 0 : static_cast<size_t>(frames) * channelCount;
}

void InputAudioBuffer::WriteInt16(const int16_t* src, int frames) {
  const std::span<float> room = AppendFrames(frames);
  std::transform(src, src + room.size(), room.begin(), Int16ToFloat);
}

void InputAudioBuffer::WriteFloat(const float* src, int frames) {
  const std::span<float> room = AppendFrames(frames);
  std::copy_n(src, room.size(), room.begin());
}

void OutputAudioBuffer::ReadInt16(int16_t* dst, int frames) {
  const auto convert = [](float sample) { return static_cast<int16_t>(FloatToInt16(sample)); };
  int16_t* end = std::ranges::transform(TakeFrames(frames), dst, convert).out;
  std::fill(end, dst + SamplesIn(frames), int16_t{0});
}

void OutputAudioBuffer::ReadFloat(float* dst, int frames) {
  float* end = std::ranges::copy(TakeFrames(frames), dst).out;
  std::fill(end, dst + SamplesIn(frames), 0.0f);
}

}  // namespace quorel
