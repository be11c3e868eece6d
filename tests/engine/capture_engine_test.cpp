/*
 * Feeds the capture engine known signals and checks that it passes them on bit for bit, late by
 * one block of 64 frames when they go through its queues. Reference and microphone samples come in
 * as two interleaved streams and leave as one, the reference channels first. Further tests cover
 * the formats that Init refuses, the periodic log line and the calls that work on a null engine.
 */
#include "engine/capture_engine.h"

#include <gmock/gmock.h>

#include "support/debug_capture.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

TEST(CaptureEngine, CopiesEverySampleUnchangedEvenWithOneBufferForAll) {
  Signal in = Noise(2000, 1);
  in[5] = INFINITY, in[6] = 1e30f, in[7] = 1e-42f;
  Signal buffer = in;
  // Output frame n lands on samples 2n and 2n + 1, over input that is still to come, so the engine
  // has to take in samples before it overwrites them.
  buffer.resize(4000);
  const OwnedCaptureEngine engine(CaptureEngineCreate());
  CaptureEngineProcess(engine.get(), buffer.data(), buffer.data(), buffer.data(), 2000);
  EXPECT_EQ(buffer, Interleaved({Delayed(in, 64), Delayed(in, 64)}));
}

TEST(CaptureEngine, PutsTheReferenceFirstAndDropsMicrophonesWithoutAnOutput) {
  const Signal a = Noise(200, 1, 1), b = Noise(200, 1, 2), c = Noise(200, 1, 3);
  ProjectQuorelDspCapture engine;
  ASSERT_TRUE(engine.Init(CaptureEngineConfig{2, 2, 3, 48000}));
  Signal out(600);
  // The second stream holds two channels but one output is left after a and b, so c is kept and
  // the second copy of a is dropped.
  engine.ProcessInterleaved(Interleaved({a, b}).data(), Interleaved({c, a}).data(), out.data(),
                            200);
  EXPECT_EQ(out, Delayed(Interleaved({a, b, c}), size_t{3} * 64));
}

TEST(CaptureEngine, APlanarBlockSkipsTheQueuesAndTheirDelay) {
  StereoSignal in{Noise(64, 1, 1), Noise(64, 1, 2)}, out{Signal(64), Signal(64)};
  OwnedCaptureEngine(CaptureEngineCreate())->Process(in.At(0).data(), out.At(0).data(), 64);
  EXPECT_EQ(out, in);
}

TEST(CaptureEngine, RefusesAConfigurationThatItsChainCannotServe) {
  // Besides zero counts and a zero rate, the list has a count that wraps to 0 when 1 is added, and
  // a configuration of the playback kind.
  const EngineConfig configs[] = {
      CaptureEngineConfig{0, 0, 0, 16000}, CaptureEngineConfig{2, 1, 1, 16000},
      CaptureEngineConfig{1, 1, 3, 16000}, CaptureEngineConfig{1, ~0u, 1, 16000},
      CaptureEngineConfig{1, 1, 2, 0},     PlaybackEngineConfig{2, 2, 48000}};
  for (const EngineConfig& config : configs) EXPECT_FALSE(ProjectQuorelDspCapture().Init(config));
}

TEST(CaptureEngine, ReportsAfterEveryTenSecondsOfAudio) {
  const OwnedCaptureEngine engine(CaptureEngineCreate());
  const auto logOf = [&](int frames) {
    Signal x(size_t{2} * frames);
    return DebugOutputOf([&] { CaptureEngineProcess(engine.get(), &x[0], &x[0], &x[0], frames); });
  };
  // The second round shows that the count starts again after a report: 159999 frames stay silent
  // and one more completes 160000.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(logOf(159999), "");
    EXPECT_THAT(
        logOf(1),
        testing::AllOf(testing::StartsWith("[QuorelDsp] capture chain process samples(160000): "),
                       testing::EndsWith("\n")));
  }
}

TEST(CaptureEngine, ReportsOnlyItsOwnVersionAndNeedsNoEngineForIt) {
  VersionBlock own{DspMessageId::GetMicVersion, "?"}, other{DspMessageId::GetSpkVersion, "?"};
  CaptureEngineGetParameter(nullptr, &own);
  CaptureEngineGetParameter(OwnedCaptureEngine(CaptureEngineCreate()).get(), &other);
  EXPECT_STREQ(own.text, "QUOREL DSP MIC version: 01.01.01_Rel");
  EXPECT_STREQ(other.text, "?");
  EXPECT_EQ(CaptureEngineProcess(nullptr, nullptr, nullptr, nullptr, 64), 0);
  EXPECT_EQ(CaptureEngineSetParameter(nullptr, &other), 0);
}

}  // namespace
}  // namespace quorel::test
