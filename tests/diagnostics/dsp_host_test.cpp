/*
 * Drives a DspHost through real loopback connections. A test builds a frame, sends it on a
 * connection of its own and reads until the listener closes it, so the end of an exchange means
 * that the frame has been dealt with. BlockHost hands the payloads to a playback engine and
 * records what its handlers saw, and it can hold a handler in the middle of its work. The fixture
 * joins host and engine on a free port. The tests then cover framing, the use of the engine from
 * several threads, teardown and clients that misbehave.
 */
#include "diagnostics/dsp_host.h"

#include <gtest/gtest.h>

#include "support/engines.h"
#include "support/loopback_client.h"
#include "support/threads.h"

namespace quorel::test {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

const std::string kSync = "\xF0\xF1\xFE\xFF";
constexpr int32_t kLargestPayload = 65536;

template <class T>
std::string Bytes(const T& value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

// A header is 12 bytes: the sync, the type and the length, both numbers in the machine's own byte
// order. The length is given apart from any payload, so that a test can announce one that never
// comes or is impossible.
std::string Header(uint32_t type, int32_t length) { return kSync + Bytes(type) + Bytes(length); }

std::string Frame(uint32_t type, const std::string& payload) {
  return Header(type, static_cast<int32_t>(payload.size())) + payload;
}

// Payloads are the engine's parameter blocks.
class BlockHost final : public DspHost {
 public:
  using DspHost::DspHost;
  // Stopping has to happen here, while the handlers and the members they use still exist. In the
  // base class's destructor it would be too late for a request that is under way.
  ~BlockHost() override { Stop(); }

  std::atomic<int> handled = 0;
  std::atomic<int> lastNonZeroBytes = 0;
  std::atomic<bool> paused = false;

 private:
  // The engine writes its answer over the request, and the same buffer then goes out as the reply.
  void HandleRequest(QuorelDsp* engine, char* payload) override {
    Note(payload);
    PlaybackEngineGetParameter(static_cast<QuorelDspPlayback*>(engine), payload);
  }

  void HandleCommand(QuorelDsp* engine, char* payload) override {
    Note(payload);
    PlaybackEngineSetParameter(static_cast<QuorelDspPlayback*>(engine), payload);
  }

  // Scans the full 65536 bytes however short the frame was, since the handler is entitled to all
  // of them. The count goes up after the scan and before the pause, so a test that sees it can
  // read the result and knows that the handler is still at work.
  void Note(const char* payload) {
    lastNonZeroBytes = kLargestPayload - int(std::count(payload, payload + kLargestPayload, 0));
    ++handled;
    Eventually([this] { return !paused; });
  }
};

class Listener : public testing::Test {
 protected:
  // The host is declared before the speaker, so it exists when the engine is given it and outlives
  // the engine. With a limit of an hour, no connection in these tests ends through a timeout.
  explicit Listener(std::chrono::milliseconds timeLimit = 1h) : host(port, timeLimit) {
    speaker.engine->AttachHost(&host);
  }

  // The listener closes the connection only when it has dealt with the frame.
  std::string Exchange(const std::string& bytes) const {
    const LoopbackClient client(port);
    client.Send(bytes);
    // Tells the listener that nothing more is coming, so a frame that was cut short ends the
    // exchange at once.
    client.FinishSending();
    return client.ReceiveUntilClosed();
  }

  // The text is no message that the engine answers, so it should come back unchanged. Getting it
  // back also shows that the listener has finished with the connection before.
  bool IsServing() const { return Exchange(Frame(0, "ping")) == "ping"; }

  const uint16_t port = FreePort();
  BlockHost host;
  Speaker speaker;
};

TEST_F(Listener, AnswersRequestsAndAppliesCommandsWhileAudioPlays) {
  const auto command = [&](DspMessageId id, uint32_t value) {
    // A command gets no reply; the empty answer only shows that the listener closed the connection
    // after handling it.
    EXPECT_EQ(Exchange(Frame(3, Bytes(ValueBlock{id, value}))), "");
  };
  const Signal noise = Noise(20000, 0.5f);
  {
    // Both helper threads stop at the end of this block, so the comparison below runs on an engine
    // that nobody else touches.
    const Repeatedly audio([&](unsigned) { speaker.Process(Signal(960, 0.1f)); });
    EXPECT_EQ(
        Exchange(Frame(0, Bytes(VersionBlock{DspMessageId::GetSpkVersion, ""}))),
        Bytes(VersionBlock{DspMessageId::GetSpkVersion, "QUOREL DSP SPK version: 01.01.01_Rel"}));
    command(DspMessageId::SetEffectsEnabled, 0);
    command(DspMessageId::ReinitSampleRate, 32000);

    // A re-initialisation from another thread must not wait for the handler, or stop the listener.
    const Repeatedly rival([&](unsigned) { speaker.Send(DspMessageId::ReinitSampleRate, 8000); });
    for (int i = 0; i < 20; ++i) command(DspMessageId::SetEffectsEnabled, 1);
  }

  command(DspMessageId::ReinitSampleRate, 44100);
  command(DspMessageId::SetEffectsEnabled, 0);
  // A fresh engine with only the final settings must sound the same, so none of the earlier
  // commands or rival changes may leave a trace.
  const Speaker expected(2, 44100);
  expected.Send(DspMessageId::SetEffectsEnabled, 0);
  EXPECT_EQ(speaker.Process(noise), expected.Process(noise));
}

TEST_F(Listener, MalformedFramesReachNoHandler) {
  // The cases include the sync in reverse, a length with one byte of four, negative lengths, a
  // payload shorter than announced and one that is a byte over the limit.
  const std::string frames[] = {
      "",
      "no sync at all",
      "\xFF\xFE\xF1\xF0" + Bytes(0) + Bytes(0),
      kSync,
      kSync + Bytes(0) + "\x04",
      Header(0, -1),
      Header(1, INT32_MIN),
      Header(0, 8) + "short",
      Frame(0, std::string(kLargestPayload + 1, 'x')),
  };
  for (const std::string& frame : frames) {
    // Read anew for each frame, because the ping at the end of every round is handled too.
    const int before = host.handled;
    EXPECT_EQ(Exchange(frame), "");
    EXPECT_EQ(host.handled, before) << testing::PrintToString(frame.substr(0, 20));
    EXPECT_TRUE(IsServing());
  }
}

TEST_F(Listener, SkipsToTheSyncAndServesOneFramePerConnection) {
  // The stray 0xF0 is also the first byte of the sync that follows. A search that gave up both
  // bytes after the mismatch would miss the real start.
  EXPECT_EQ(Exchange("\0\xF0"s + Frame(0, "first") + Frame(0, "second")), "first");
  EXPECT_EQ(host.handled, 1);
}

// Only the sync has to arrive in one piece.
TEST_F(Listener, WaitsForAFrameThatArrivesInPieces) {
  const std::string frame = Frame(0, "a payload in pieces");
  const LoopbackClient client(port);
  // The frame has 31 bytes. The first piece ends two bytes into the type, the second one byte into
  // the length, and the third two bytes into the payload, so each part of the frame is split.
  InPieces(frame.size(), {6, 3, 5}, [&](size_t first, int n) {
    client.Send(frame.substr(first, n));
    std::this_thread::sleep_for(30ms);  // Lets the listener run out of bytes.
  });
  EXPECT_EQ(client.ReceiveUntilClosed(), "a payload in pieces");
}

TEST_F(Listener, AHandlerGetsAFullBufferAndTheReplyHasTheRequestsLength) {
  const std::string largest(kLargestPayload, 'x');
  EXPECT_TRUE(Exchange(Frame(0, largest)) == largest);

  // The handler writes 260 bytes into this one.
  const std::string id = Bytes(DspMessageId::GetSpkVersion);
  // The request is the id and three more bytes, so only the first three letters of the version fit
  // into the reply.
  EXPECT_EQ(Exchange(Frame(0, id + "\0\0\0"s)), id + "QUO");
  EXPECT_EQ(Exchange(Frame(0, "")), "");
  // An empty request must find the buffer zeroed, although the requests before it filled it with
  // other bytes.
  EXPECT_EQ(host.lastNonZeroBytes, 0);
  EXPECT_EQ(host.handled, 3);
}

TEST_F(Listener, OutlivesAPeerThatVanishesBeforeItsReply) {
  host.paused = true;
  {
    const LoopbackClient client(port);
    client.Send(Frame(0, std::string(kLargestPayload, 'x')));
    EXPECT_TRUE(Eventually([&] { return host.handled == 1; }));
    client.FinishSending();
    // A reset instead of an orderly close makes the listener's reply run into an error.
    client.ResetOnClose();
  }
  host.paused = false;
  EXPECT_TRUE(IsServing());
}

// The connection's limit is an hour, so only the stop can end it.
TEST_F(Listener, TeardownStopsItAndClosesBothSockets) {
  ASSERT_TRUE(IsServing());
  const LoopbackClient stalled(port);
  stalled.Send(Header(0, 100));
  std::this_thread::sleep_for(50ms);  // Lets the listener get as far as waiting for the payload.
  speaker.engine->Deinit();
  EXPECT_EQ(stalled.ReceiveUntilClosed(), "");
  EXPECT_FALSE(LoopbackClient::CanConnect(port));

  // The empty configuration is refused, and a refused Init must not start the listener either.
  EXPECT_FALSE(speaker.engine->Init(PlaybackEngineConfig{}));
  std::this_thread::sleep_for(300ms);  // Lets a listener that was wrongly started bind its port.
  EXPECT_FALSE(LoopbackClient::CanConnect(port));
  EXPECT_TRUE(speaker.engine->Init(PlaybackEngineConfig{2, 2, 48000}));
  EXPECT_TRUE(IsServing());
}

// For the sanitizers: the handler goes on to use the engine after its deletion has begun.
TEST_F(Listener, DeletingTheEngineWaitsForAHandlerAtWork) {
  host.paused = true;
  const LoopbackClient client(port);
  client.Send(Frame(1, Bytes(ValueBlock{DspMessageId::ReinitSampleRate, 44100})));
  ASSERT_TRUE(Eventually([&] { return host.handled == 1; }));
  const std::jthread resume([&] {
    std::this_thread::sleep_for(50ms);
    host.paused = false;
  });
  // Gives up ownership first, so the fixture does not delete the engine again. The delete has to
  // block until resume lets the handler go, and the check after it would see paused still set if
  // it returned early.
  delete speaker.engine.release();
  EXPECT_FALSE(host.paused);
}

struct ImpatientListener : Listener {
  ImpatientListener() : Listener(1s) {}
};

TEST_F(ImpatientListener, NoClientCanHoldTheConnection) {
  // The stalled client stays connected during the ping, so the ping is answered only once the
  // listener has dropped it at the limit. One client sends nothing, the other stops in the middle
  // of a payload.
  for (const std::string& opening : {""s, Header(0, 100) + "stops here"}) {
    const LoopbackClient stalled(port);
    stalled.Send(opening);
    EXPECT_TRUE(IsServing());
  }
  {
    // This client never reads its reply, so sending must not hold up the listener any more than
    // receiving.
    const LoopbackClient deaf(port);
    deaf.Send(Frame(0, std::string(kLargestPayload, 'x')));
    EXPECT_TRUE(IsServing());
  }
  const LoopbackClient babbler(port);
  const std::string junk(1 << 20, 'x');
  // Junk without a sync keeps the listener reading. Sending fails only when the connection is
  // closed, so steady traffic must not extend the limit.
  EXPECT_TRUE(Eventually([&] { return !babbler.Send(junk); }));
  EXPECT_TRUE(IsServing());
}

}  // namespace
}  // namespace quorel::test
