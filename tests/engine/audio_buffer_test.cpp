/*
 * Checks the conversions between float samples and integer formats, then the two buffers that
 * stand at either end of playback. The input buffer takes interleaved integer frames and hands out
 * floats one by one, and the output buffer takes floats one by one and writes whole frames in its
 * format.
 */
#include "engine/audio_buffer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sample_conversion.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

TEST(SampleConversion, TruncatesSaturatesAndTurnsNanIntoZero) {
  const struct {
    float sample;
    int32_t int16;
    uint32_t int24;
    int32_t int32;
  } cases[] = {
      {0.5f, 16383, 0x400000, 0x40000000},
      {-0.5f, -16383, 0xC00000, -0x40000000},
      {1, 32763, 0x7FFFFF, INT32_MAX},
      {-1, -32763, 0x800000, INT32_MIN},
      {INFINITY, 32763, 0x7FFFFF, INT32_MAX},
      {-3e9f, -32763, 0x800000, INT32_MIN},
      {NAN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // 0.5 * 32767 is 16383.5, which truncates to 16383. Full scale stops at 32763, short of the
    // int16 limit.
    EXPECT_EQ(FloatToInt16(c.sample), c.int16) << c.sample;
    EXPECT_EQ(FloatToInt24(c.sample), c.int24) << c.sample;
    EXPECT_EQ(FloatToInt32(c.sample), c.int32) << c.sample;
  }
  // The top byte 0xAB is ignored, and 0xC00000 read as a signed 24-bit number is -0x400000, or
  // -0.5.
  EXPECT_EQ(Int24ToFloat(0xABC00000), -0.5f);
  EXPECT_EQ(Int32ToFloat(INT32_MIN), -1);
}

TEST(AudioBuffer, QueuesIntegerFramesAsFloats) {
  PlaybackInputAudioBuffer buffer(2, SampleFormat::Int16);
  const int16_t frames[] = {-32768, 32767, 1, 1};
  // A negative frame count queues nothing, so the two samples found below come from the second
  // call.
  buffer.Write(frames, -1);
  buffer.Write(frames, 1);
  ASSERT_EQ(buffer.QueuedSamples(), 2);
  EXPECT_FLOAT_EQ(buffer.Pop(), -1.0000305f);
  EXPECT_FLOAT_EQ(buffer.Pop(), 1);
}

TEST(AudioBuffer, ReadsSilenceWhereTheQueueRunsShort) {
  const auto read = []<class Sample>(SampleFormat format, Sample filler) {
    PlaybackOutputAudioBuffer buffer(2, format);
    // Three samples are one short of two stereo frames: the fourth output becomes 0 and the fifth,
    // beyond the request, keeps its filler.
    for (const float sample : {1.5f, -1.0f, 0.5f}) buffer.Push(sample);
    std::vector out(5, filler);
    buffer.Read(out.data(), 2);
    return out;
  };
  EXPECT_EQ(read(SampleFormat::Float32, 9.0f), (Signal{1.5, -1, 0.5, 0, 9}));
  EXPECT_EQ(read(SampleFormat::Int16, int16_t{9}),
            (std::vector<int16_t>{32763, -32763, 16383, 0, 9}));
  EXPECT_EQ(read(SampleFormat{3}, 9.0f), Signal(5, 9));
}

}  // namespace
}  // namespace quorel::test
