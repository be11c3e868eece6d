// Counts what goes through operator new.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/capture_engine.h"
#include "restoration/restora_engine.h"
#include "support/engines.h"

namespace {

// This counter grows with each allocation and delete does not lower it, so a block that is freed
// at once still counts.
size_t allocatedBytes = 0;

}  // namespace

// Out of line, or the compiler would see free() take what came from new.
[[gnu::noinline]] void* operator new(size_t size) {
  allocatedBytes += std::max<size_t>(size, 1);
  // A request for zero bytes becomes one byte, because new has to return a non-null pointer and
  // malloc(0) may return null.
  return std::malloc(std::max<size_t>(size, 1));
}
void* operator new(size_t size, const std::nothrow_t&) noexcept { return operator new(size); }
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }

namespace quorel::test {
namespace {

template <class Action>
size_t BytesAllocatedBy(Action action) {
  const size_t before = allocatedBytes;
  action();
  return allocatedBytes - before;
}

TEST(Allocation, AStereoPlaybackEngineIsSmallAndNeverAllocatesAgain) {
  std::optional<Speaker> speaker;
  // The Speaker is built inside the optional's own storage, so the object itself is not counted,
  // just what its construction takes from the heap.
  const size_t size = BytesAllocatedBy([&] { speaker.emplace(); });
  RecordProperty("bytes", static_cast<int>(size));
  EXPECT_GT(size, 0);
  EXPECT_LT(size, 256 * 1024);

  Signal audio = Noise(100000, 1);
  const std::vector cuts{480, 1, 16384, 441};
  EXPECT_EQ(0, BytesAllocatedBy([&] {
              speaker->Send(DspMessageId::SetEffectsEnabled, 0);
              // Moving hands over the signal's buffer. A copy of the 100000 samples would be
              // counted as an allocation.
              audio = speaker->Process(std::move(audio), cuts);
            }));
}

TEST(Allocation, TheCaptureEngineAllocatesOnlyForALongerCallThanAnyBefore) {
  const OwnedCaptureEngine engine(CaptureEngineCreate());
  Signal x(size_t{2} * 1001);
  const auto period = [&](int frames) {
    CaptureEngineProcess(engine.get(), &x[0], &x[0], &x[0], frames);
  };
  EXPECT_EQ(0, BytesAllocatedBy([&] { period(QuorelDspCapture::kReservedFrames); }));
  period(1001);
  EXPECT_EQ(0, BytesAllocatedBy([&] {
              // 400 calls of 1001 frames make 400400 frames, so this stretch also crosses the
              // report that falls due after each 160000 frames.
              for (int frames = 0; frames < 25 * 16000; frames += 1001) period(1001);
            }));
}

TEST(Allocation, RestoraAllocatesNothingEvenToRestart) {
  const Owned<RestoraEngine, RestoraEngineDestroy> engine(RestoraEngineCreate(48000));
  StereoSignal x{CodedMusic(160000, 14000, 1), CodedMusic(160000, 14000, 2)};
  EXPECT_EQ(0, BytesAllocatedBy([&] {
              RestoraEngineProcess(x.At(0).data(), x.At(0).data(), *engine, 160000);
              // A strength above zero shows that the restoration was at work while the bytes were
              // counted, not merely passing sound through.
              EXPECT_GT(engine->core.spectral.params.strengthPercent, 0);
              RestoraEngineReset(*engine);
            }));
}

}  // namespace
}  // namespace quorel::test
