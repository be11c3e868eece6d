// A TCP listener through which a tool can send requests and commands to an engine. This class owns
// the socket, the thread and the framing (see docs/messages.md); a subclass says what the payloads
// mean. The product itself has no subclass and opens no port.
//
// It binds EVERY local address and has NO login: whoever can reach the port can call the handlers.
// Attach one only on a machine and a network that you trust.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace quorel {

class ClientConnection;
class QuorelDsp;

// The header of a frame as it is on the wire, after the sync bytes. The payload follows.
struct DspHostFrame {
  static constexpr uint32_t kSync = 0xF0F1FEFF;  // Most significant byte first.
  static constexpr uint32_t kRequest = 0;        // Any other type is a command.
  static constexpr int32_t kMaxPayloadBytes = 64 * 1024;

  uint32_t type;
  int32_t length;
};
static_assert(sizeof(DspHostFrame) == 8);

class DspHost {
 public:
  // Only the low 16 bits of the port count. A connection is closed after `connectionTimeLimit`.
  explicit DspHost(uint32_t port,
                   std::chrono::milliseconds connectionTimeLimit = std::chrono::seconds(5));

  // Stops the listener, but by then the subclass is gone: one that may still be running calls Stop
  // in its own destructor.
  virtual ~DspHost();

  // A port that cannot be opened is not reported; the listener then serves nobody.
  void Start(QuorelDsp* servedEngine);

  // Waits for the thread, which notices within half a second. A handler must not call it, nor
  // anything that does: Start, and the engine's Init, Deinit and AttachHost.
  void Stop();

 protected:
  // These run on the listener thread while others process audio, so they reach the engine through
  // its locked operations. `payload` always has kMaxPayloadBytes, zero beyond what was sent. A
  // request's answer goes into the same buffer, and as many bytes go back as came.
  virtual void HandleRequest(QuorelDsp* engine, char* payload) = 0;
  virtual void HandleCommand(QuorelDsp* engine, char* payload) = 0;

 private:
  void ListenLoop();
  void HandleClient(const ClientConnection& connection);

  const uint32_t port;
  const std::chrono::milliseconds connectionTimeLimit;
  std::thread listenerThread;
  std::atomic<bool> running = false;
  bool socketsStarted = false;
  QuorelDsp* engine = nullptr;
};

}  // namespace quorel
