// The little of TCP that the command listener needs: Winsock on Windows, POSIX sockets elsewhere.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace quorel {

// Sockets may be used between a successful start and its stop. The calls nest.
bool StartSocketLibrary();
void StopSocketLibrary();

// A socket that never blocks. It closes with the object.
class Socket {
 public:
  enum class Direction { Read, Write };

  // Binds every local IPv4 address. If that fails, the socket that comes back is not open.
  static Socket Listen(uint16_t port, int backlog);

  Socket() = default;
  Socket(Socket&& other) noexcept : handle(std::exchange(other.handle, kNone)) {}
  Socket& operator=(Socket&&) = delete;
  ~Socket();

  bool IsOpen() const { return handle != kNone; }

  // True when a transfer or an Accept is worth trying, if only to learn that the peer has gone.
  bool Wait(Direction direction, std::chrono::milliseconds timeout) const;

  // Not open if no connection was waiting.
  Socket Accept() const;

  // The number of bytes moved, which is 0 if none can be just now; nothing once the connection has
  // ended or failed. A vanished peer raises no signal. `bytes` must not be empty.
  std::optional<size_t> Receive(std::span<char> bytes) const;
  std::optional<size_t> Send(std::span<const char> bytes) const;

 private:
  static constexpr intptr_t kNone = -1;

  explicit Socket(intptr_t handle) : handle(handle) {}

  intptr_t handle = kNone;
};

}  // namespace quorel
