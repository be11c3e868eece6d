// The queues between the host's periods, interleaved and of any length, and a chain's fixed blocks.
// An input buffer converts host samples to float and queues them; an output buffer does the
// reverse. They have no lock: their engine's serves.
#pragma once

#include <cstdint>

#include "engine/sample_queue.h"

namespace quorel {

// With any other value, Read and Write do nothing.
enum class SampleFormat : uint32_t { Int16 = 1, Float32 = 2 };

constexpr size_t BytesPerSample(SampleFormat format) {
  return format == SampleFormat::Int16 ? sizeof(int16_t) : sizeof(float);
}

class AudioBuffer {
 public:
  AudioBuffer(int channelCount, SampleFormat sampleFormat)
      : channelCount(channelCount), sampleFormat(sampleFormat) {}
  virtual ~AudioBuffer() = default;

  // `dst` and `src` are interleaved frames in the buffer's sample format.
  void Read(void* dst, int frames);
  void Write(const void* src, int frames);

  virtual void ReadInt16(int16_t* /*dst*/, int /*frames*/) {}
  virtual void ReadFloat(float* /*dst*/, int /*frames*/) {}
  virtual void WriteInt16(const int16_t* /*src*/, int /*frames*/) {}
  virtual void WriteFloat(const float* /*src*/, int /*frames*/) {}

  // One sample. Pop needs a queue that is not empty.
  float Pop() { return samples.Take(1).front(); }
  void Push(float value) { samples.Append(1).front() = value; }

  // The engine's side of the queue, in float frames.
  size_t QueuedSamples() const { return samples.Size(); }
  void ReserveFrames(int frames) { samples.Reserve(SamplesIn(frames)); }
  std::span<float> AppendFrames(int frames) { return samples.Append(SamplesIn(frames)); }
  std::span<const float> TakeFrames(int frames) { return samples.Take(SamplesIn(frames)); }
  void AppendSilence(int frames);

 protected:
  size_t SamplesIn(int frames) const;

 private:
  int channelCount;
  SampleFormat sampleFormat;
  SampleQueue samples;
};

class InputAudioBuffer : public AudioBuffer {
 public:
  using AudioBuffer::AudioBuffer;

  void WriteInt16(const int16_t* src, int frames) override;
  void WriteFloat(const float* src, int frames) override;
};

// Where the queue runs short, the rest of `dst` is silence.
class OutputAudioBuffer : public AudioBuffer {
 public:
  using AudioBuffer::AudioBuffer;

  void ReadInt16(int16_t* dst, int frames) override;
  void ReadFloat(float* dst, int frames) override;
};

// Each takes every channel of its stream, so only the direction tells them apart.
using CaptureReferenceAudioBuffer = InputAudioBuffer;
using CaptureMicrophoneAudioBuffer = InputAudioBuffer;
using CaptureOutputAudioBuffer = OutputAudioBuffer;
using PlaybackInputAudioBuffer = InputAudioBuffer;
using PlaybackOutputAudioBuffer = OutputAudioBuffer;

}  // namespace quorel
