/*
 * Checks that audio dumps hold exactly the bytes they should. The tests push numbered buffers
 * through dumpers from the shared registry and compare the files with the joined buffers. Buffers
 * are collected in batches of 50, and a full batch is written in the background, so a test either
 * polls the file or deletes the dumpers, which waits for pending writes, before it reads. The
 * fixture gives each test a directory of its own and empties the registry afterwards.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "diagnostics/audio_dumper_client.h"
#include "diagnostics/file_audio_dumper.h"
#include "engine/capture_engine.h"
#include "support/engines.h"
#include "support/threads.h"

namespace quorel::test {
namespace {

// Dumps `count` numbered buffers, with bytes that text mode would change, and returns them joined.
std::string DumpSeries(AudioDumper& dumper, const std::string& tag, int count) {
  std::string all;
  for (int i = 0; i < count; ++i) {
    // The length is given because the bytes include a zero, at which a plain literal would end.
    const std::string buffer = tag + std::to_string(i) + std::string("\n\0\x1A", 3);
    dumper.Dump(buffer.data(), static_cast<int32_t>(buffer.size()));
    all += buffer;
  }
  return all;
}

DumpControlBlock DumpControl(DspMessageId id, const std::string& name, uint8_t enable) {
  DumpControlBlock block{id, {}, enable};
  // Copies at most the size of the field and adds no terminator. A shorter name is ended by the
  // zeros that the block starts with.
  name.copy(block.name, sizeof block.name);
  return block;
}

class Dumpers : public testing::Test {
 protected:
  ~Dumpers() override {
    // The dumpers go first, since a writer still at work could put files back into the directory.
    registry.DeleteAllDumpers();
    std::filesystem::remove_all(root);
  }

  AudioDumper& Dumper(const std::string& name) {
    // The path has a backslash, while FileOf reads with slashes, so the dumper must treat a
    // backslash as a separator on every platform.
    return *registry.GetOrCreateDumper(name, root + "\\nested");
  }

  std::string FileOf(const std::string& name) const {
    std::ostringstream bytes;
    // A file that does not exist reads as empty, so an empty result does not prove that one was
    // created.
    bytes << std::ifstream(root + "/nested/" + name + ".raw", std::ios::binary).rdbuf();
    return bytes.str();
  }

  AudioDumperClient& registry = AudioDumperClient::GetInstance();
  const std::string root = "dumps-" + std::to_string(std::random_device()());
};

TEST_F(Dumpers, MessagesStartAndStopADumpThatHoldsExactlyTheBytesDumped) {
  const std::string longName(64, 'n');  // Fills the field, leaving no room for a terminator.
  AudioDumper& dumper = Dumper(longName);
  AudioDumper& other = Dumper("other");
  const Speaker speaker;
  const OwnedCaptureEngine microphone(CaptureEngineCreate());
  const auto toSpeaker = [&](const DumpControlBlock& block) {
    PlaybackEngineSetParameter(speaker.engine.get(), &block);
  };
  const auto toMicrophone = [&](const DumpControlBlock& block) {
    CaptureEngineSetParameter(microphone.get(), &block);
  };
  using enum DspMessageId;

  // None of these three may start a dump: two ids belong to the other engine, and the name in the
  // third is in the wrong case. If one did, the 50 early buffers would be in the file.
  toSpeaker(DumpControl(CaptureDumpControl, "all", 1));  // Each engine has its own id.
  toMicrophone(DumpControl(PlaybackDumpControl, "all", 1));
  toSpeaker(DumpControl(PlaybackDumpControl, "ALL", 1));
  DumpSeries(dumper, "early", 50);

  // Any non-zero byte enables, not just 1.
  toSpeaker(DumpControl(PlaybackDumpControl, longName, 0x80));
  // 150 buffers are three full batches. The 30 after them never fill a fourth, and the stop
  // discards them.
  const std::string dumped = DumpSeries(dumper, "wanted", 150);
  DumpSeries(dumper, "dropped", 30);
  DumpSeries(other, "unasked", 50);
  // The registry is common to both engines, so the microphone can stop what the speaker started.
  toMicrophone(DumpControl(CaptureDumpControl, "all", 0));
  DumpSeries(dumper, "late", 50);

  registry.DeleteAllDumpers();
  EXPECT_EQ(FileOf(longName), dumped);
  EXPECT_EQ(FileOf("other"), "");
}

TEST_F(Dumpers, AFullBatchReachesTheFileAndAnUnfinishedOneNeverDoes) {
  AudioDumper& dumper = Dumper("out");
  registry.StartDump("all");
  // A negative size must be ignored completely. If it counted as a buffer, the batch would close
  // after 49 of the real ones.
  dumper.Dump("x", -1);
  const std::string batch = DumpSeries(dumper, "full", 50);
  DumpSeries(dumper, "unfinished", 49);
  EXPECT_TRUE(Eventually([&] { return FileOf("out") == batch; }));  // With the dumper still alive.
  registry.DeleteAllDumpers();
  EXPECT_EQ(FileOf("out"), batch);
}

// The runs follow so closely that the writer is still busy with earlier ones.
TEST_F(Dumpers, TheFileHoldsNothingOfAnEarlierRun) {
  AudioDumper& dumper = Dumper("out");
  for (int run = 0; run < 20; ++run) {
    dumper.Enable();
    // Two full batches and 20 buffers over, so each stop finds some data on its way to the file
    // and some that must be dropped.
    DumpSeries(dumper, "earlier", 120);
    dumper.Disable();
  }
  dumper.Enable();
  const std::string last = DumpSeries(dumper, "last", 50);
  registry.DeleteAllDumpers();
  EXPECT_EQ(FileOf("out"), last);
}

// For the sanitizers: destruction meets a writer at work, and stops meet a producer.
TEST_F(Dumpers, ComeAndGoWhileInUse) {
  for (int round = 0; round < 20; ++round) {
    const auto dumper = FileAudioDumper::Create(root + "\\busy.raw");
    {
      const Repeatedly switcher([&](unsigned i) { i % 2 ? dumper->Disable() : dumper->Enable(); });
      DumpSeries(*dumper, "raced", 500);
    }
    dumper->Enable();
    // Ten full batches are queued when the dumper goes out of scope, with the switcher already
    // joined.
    DumpSeries(*dumper, "pending", 500);
  }
}

TEST_F(Dumpers, AFileThatCannotBeOpenedIsTriedAgainAtTheNextBatch) {
  AudioDumper& dumper = Dumper("out");
  std::filesystem::remove_all(root);
  dumper.Enable();
  DumpSeries(dumper, "maybe lost", 50);
  // The directory returns only after the first batch was handed over. Whether that batch was lost
  // depends on when the writer got to it, so only the end of the file is certain.
  MakeDirectoryOf(root + "\\nested\\out.raw");
  const std::string second = DumpSeries(dumper, "kept", 50);
  registry.DeleteAllDumpers();
  EXPECT_TRUE(FileOf("out").ends_with(second));
}

#ifndef _WIN32
// A limit on the size of files stands in for a full disk, and signals the write that runs into it.
TEST_F(Dumpers, AFailedWriteLosesOnlyTheRestOfItsBatch) {
  // Static, because a signal handler cannot capture anything.
  static std::atomic<bool> refused;
  refused = false;
  AudioDumper& dumper = Dumper("out");
  dumper.Enable();
  const std::string first = DumpSeries(dumper, "first", 50);

  constexpr size_t kRoom = 100;
  rlimit usual{};
  getrlimit(RLIMIT_FSIZE, &usual);
  // Leaves room for 100 bytes after the first batch, so the next write is cut off partway. The
  // hard limit stays as it was, which allows the soft one to be raised again.
  const rlimit full{first.size() + kRoom, usual.rlim_max};
  // Installed before the limit, because the signal's default action ends the process.
  const auto usualHandler = std::signal(SIGXFSZ, [](int) { refused = true; });
  setrlimit(RLIMIT_FSIZE, &full);
  const std::string cut = DumpSeries(dumper, "cut", 50);
  // Waits until the write has hit the limit; lifting it sooner could let the batch through whole.
  Eventually([] { return refused.load(); });
  setrlimit(RLIMIT_FSIZE, &usual);

  const std::string last = DumpSeries(dumper, "last", 50);
  registry.DeleteAllDumpers();
  std::signal(SIGXFSZ, usualHandler);
  EXPECT_EQ(FileOf("out"), first + cut.substr(0, kRoom) + last);
}
#endif

TEST_F(Dumpers, ANameKeepsItsFirstDumperAndALongPathGetsNone) {
  AudioDumper* first = &Dumper("out");
  EXPECT_EQ(registry.GetOrCreateDumper("out", "elsewhere"), first);
  EXPECT_EQ(registry.FindDumper("Out"), nullptr);

  // The literal's size is 6 with its terminator, so the name gets 250 characters less the length
  // of the root. With the separator and extension the path is exactly 255 long, and one more
  // character is too many.
  const std::string fits(255 - root.size() - std::size("\\.raw") + 1, 'n');
  EXPECT_NE(registry.GetOrCreateDumper(fits, root), nullptr);
  EXPECT_EQ(registry.GetOrCreateDumper(fits + "n", root), nullptr);
  EXPECT_EQ(registry.FindDumper(fits + "n"), nullptr);
  EXPECT_EQ(DirectoryOf("plain.raw"), "");
}

}  // namespace
}  // namespace quorel::test
