// A client's connection to the command listener. The listener serves one at a time, so no client
// may hold it for long: every wait here ends at the connection's deadline, or soon after a stop.
#pragma once

#include <atomic>
#include <chrono>

#include "platform/socket.h"

namespace quorel {

class ClientConnection {
 public:
  ClientConnection(Socket socket, std::chrono::milliseconds timeLimit,
                   const std::atomic<bool>& listenerRunning);

  // Each returns false if the peer went away, time ran out or the listener was stopped.
  bool WaitForData() const;
  bool ReceiveAll(std::span<char> bytes) const;
  bool SendAll(std::span<const char> bytes) const;

  // Does not wait: nothing unless a byte has already arrived.
  std::optional<uint8_t> TakeWaitingByte() const;

  // Closing a socket with unread bytes resets it, which can cost the peer the end of its reply.
  void DiscardWaitingBytes() const;

 private:
  using Clock = std::chrono::steady_clock;

  bool MayContinue() const;
  bool WaitUntilReady(Socket::Direction direction) const;

  template <class Byte, class Transfer>
  bool TransferAll(std::span<Byte> bytes, Socket::Direction direction, Transfer transfer) const;

  const Socket socket;
  const Clock::time_point deadline;
  const std::atomic<bool>& listenerRunning;
};

}  // namespace quorel
