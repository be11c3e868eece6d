// Both engines, treated as plug-in validators treat a plug-in.
#include <gtest/gtest.h>

#include <random>

#include "engine/capture_engine.h"
#include "support/engines.h"
#include "support/threads.h"

namespace quorel::test {
namespace {

// Huge, so that it shows both when it is left unwritten and when it is read by mistake.
constexpr float kMarker = 3e38f;
// Writes that go up to 64 samples past either end of a buffer hit a marker.
constexpr size_t kGuardSamples = 64;

// Samples with a stretch of markers on either side.
class Guarded {
 public:
  // The middle is filled with markers too, so an output sample that was not written keeps a value
  // that the tests reject.
  explicit Guarded(size_t size) : storage(size + 2 * kGuardSamples, kMarker), size(size) {}

  std::span<float> Samples() { return std::span(storage).subspan(kGuardSamples, size); }

  bool IsIntact() const {
    // Markers are counted by exact value, and both sides together must still hold all 128.
    const auto markers = [](auto guard) { return std::ranges::count(guard, kMarker); };
    const std::span all(storage);
    return markers(all.first(kGuardSamples)) + markers(all.last(kGuardSamples)) ==
           2 * kGuardSamples;
  }

 private:
  Signal storage;
  size_t size;
};

// Each turns a sample of noise into one of its own kind.
const std::pair<const char*, float (*)(float)> kMaterials[] = {
    {"noise", [](float x) { return x; }},
    {"full scale", [](float x) { return x < 0 ? -1.0f : 1.0f; }},
    {"NaN", [](float x) { return x > 0.9f ? NAN : x; }},
    {"infinite", [](float x) { return std::fabs(x) > 0.9f ? x * INFINITY : x; }},
    {"huge", [](float x) { return x * 2e6f; }},
    {"subnormal", [](float x) { return x * 1e-39f; }},
    {"silence", [](float) { return 0.0f; }},
};

class Validator : public testing::TestWithParam<std::tuple<int, int>> {
 protected:
  // Every fixed length and a random one; the long call takes its turn with one material only.
  std::vector<int> CallLengths(bool withLongCall) {
    // The length 0 is an ordinary call here, and the random one lies between 0 and 1499.
    std::vector lengths{0, 1, 17, 64, 441, 480, static_cast<int>(random() % 1500)};
    if (withLongCall) lengths.push_back(16384);
    return lengths;
  }

  // Makes one call, and returns what process(in, out, frames) left in the output.
  template <class Process>
  Signal Call(const Signal& input, bool inPlace, Process process) const {
    Guarded in(input.size()), separate(input.size());
    // In place, the output is the very buffer that holds the input, and the other one must simply
    // stay untouched.
    Guarded& out = inPlace ? in : separate;
    std::ranges::copy(input, in.Samples().begin());
    process(in.Samples().data(), out.Samples().data(), static_cast<int>(input.size()) / channels);
    EXPECT_TRUE(in.IsIntact() && separate.IsIntact());
    // With separate buffers the input has to be left alone. The bytes are compared because NaN
    // differs from itself, and the marker's address stands in for an empty vector's data(), which
    // may be null.
    EXPECT_TRUE(inPlace || std::memcmp(in.Samples().data(), input.empty() ? &kMarker : input.data(),
                                       input.size() * sizeof(float)) == 0);
    return {out.Samples().begin(), out.Samples().end()};
  }

  const int rate = std::get<0>(GetParam());
  const int channels = std::get<1>(GetParam());
  // The seed comes from the format, so a failing run can be repeated. The members above have to be
  // declared first, as they are initialised in this order.
  std::minstd_rand random{static_cast<uint32_t>(rate + channels)};
};
INSTANTIATE_TEST_SUITE_P(Formats, Validator,
                         testing::Combine(testing::Values(8000, 11025, 16000, 44100, 48000, 96000,
                                                          192000, 384000),
                                          testing::Values(1, 2, 6, 8, 32)));

TEST_P(Validator, TheSpeakerPathWritesOnlyOrdinaryNumbers) {
  const auto isOrdinary = [](float x) {
    // isnormal() is false for NaN, infinity and subnormals, and the bound of 1e12 catches the
    // marker 3e38.
    return x == 0 || (std::isnormal(x) && std::fabs(x) < 1e12f);
  };
  for (const bool inPlace : {false, true}) {
    // One engine plays all the materials in turn, so a NaN left in its state would show up in the
    // materials that follow.
    const Speaker speaker(channels, rate);
    for (const auto& [name, material] : kMaterials) {
      // The long call comes with noise when the buffers are separate and with full scale when they
      // are one, as inPlace serves as index 0 or 1.
      for (const int frames : CallLengths(material == kMaterials[inPlace].second)) {
        Signal input = Noise(size_t{1} * frames * channels, 1, frames + 1);
        std::ranges::transform(input, input.begin(), material);
        const Signal output = Call(input, inPlace, [&](float* in, float* out, int n) {
          PlaybackEngineProcess(speaker.engine.get(), in, out, n);
        });
        ASSERT_TRUE(std::ranges::all_of(output, isOrdinary)) << name << ", " << frames << " frames";
      }
    }
  }
}

TEST_P(Validator, TheMicrophonePathOnlyDelays) {
  const auto count = static_cast<uint32_t>(channels);
  ProjectQuorelDspCapture engine;
  // With none of one kind of input and as many outputs as there are of the other, each channel has
  // its own way through.
  ASSERT_TRUE(engine.Init(CaptureEngineConfig{0, count, count, static_cast<uint32_t>(rate)}));
  Signal sent, received;
  for (const bool inPlace : {false, true}) {
    for (const int frames : CallLengths(true)) {
      const Signal input = Noise(size_t{1} * frames * channels, 1, frames + 1);
      const Signal output = Call(input, inPlace, [&](float* in, float* out, int n) {
        CaptureEngineProcess(&engine, in, in, out, n);
      });
      // The calls are joined into one stream, so the delay has to hold across calls of any length
      // and across the change to in-place processing.
      sent.insert(sent.end(), input.begin(), input.end());
      received.insert(received.end(), output.begin(), output.end());
    }
  }
  // The delay is 64 frames, hence 64 samples for each channel. Comparing inside EXPECT_TRUE keeps
  // a failure from printing the long vectors.
  EXPECT_TRUE(received == Delayed(sent, size_t{64} * channels));
}

TEST(Stress, SoundDiesAwayWithoutLeavingSubnormals) {
  const Speaker speaker;
  speaker.Process(Noise(9600, 1));
  // Five seconds of stereo silence let the filters ring out. Their decay has to end in zeros or
  // normal numbers, with the last 480 frames below 1e-30.
  const Signal tail = speaker.Process(Signal(size_t{2} * 5 * 48000));
  EXPECT_EQ(std::ranges::count(tail, FP_SUBNORMAL, [](float x) { return std::fpclassify(x); }), 0);
  EXPECT_LT(Peak(std::span(tail).last(960)), 1e-30);
}

// For the thread sanitizer above all.
TEST(Stress, MessagesFromOtherThreadsRaceWithProcessing) {
  const Speaker speaker;
  const OwnedCaptureEngine microphone(CaptureEngineCreate());
  // The repeating objects are declared after the engines that they use, so they are destroyed
  // before them.
  const Repeatedly switcher(
      [&](unsigned i) { speaker.Send(DspMessageId::SetEffectsEnabled, i % 2); });
  // The rebuilding replaces the engine's inner parts at another rate while the audio below goes
  // through them.
  const Repeatedly rebuilder(
      [&](unsigned i) { speaker.Send(DspMessageId::ReinitSampleRate, i % 2 ? 44100 : 8000); });
  const Repeatedly others([&](unsigned i) {
    // The message alternates between the playback and the capture kind and goes to both engines,
    // so each also gets the one that is meant for the other.
    DumpControlBlock block{
        i % 2 ? DspMessageId::PlaybackDumpControl : DspMessageId::CaptureDumpControl, "all", 1};
    PlaybackEngineSetParameter(speaker.engine.get(), &block);
    PlaybackEngineGetParameter(speaker.engine.get(), &block);
    CaptureEngineSetParameter(microphone.get(), &block);
    CaptureEngineGetParameter(microphone.get(), &block);
  });

  const Signal noise = Noise(960, 1);
  const Repeatedly audio([&](unsigned) {
    Signal period = speaker.Process(noise);
    // Noise at full scale has to come out at a sane level whichever messages arrive during the
    // call.
    EXPECT_LT(Peak(period), 100);
    // The 480 frames of stereo output just fill the 960 samples of the period.
    CaptureEngineProcess(microphone.get(), noise.data(), noise.data(), period.data(), 480);
  });
  // Both counts have to pass 100, so a lock that starved either the audio or the rebuilding would
  // fail the test.
  EXPECT_TRUE(Eventually([&] { return audio.Calls() > 100 && rebuilder.Calls() > 100; }));
}

}  // namespace
}  // namespace quorel::test
