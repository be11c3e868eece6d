#include "diagnostics/client_connection.h"

#include <array>

namespace quorel {
namespace {

constexpr std::chrono::milliseconds kPollInterval{100};

}  // namespace

ClientConnection::ClientConnection(Socket socket, std::chrono::milliseconds timeLimit,
                                   const std::atomic<bool>& listenerRunning)
    : socket(std::move(socket)),
      deadline(Clock::now() + timeLimit),
      listenerRunning(listenerRunning) {}

bool ClientConnection::MayContinue() const { return listenerRunning && Clock::now() < deadline; }

bool ClientConnection::WaitUntilReady(Socket::Direction direction) const {
  while (MayContinue()) {
    if (socket.Wait(direction, kPollInterval)) return true;
  }
  return false;
}

// Tries before it waits, so a reply still goes out after a handler has used up the time.
template <class Byte, class Transfer>
bool ClientConnection::TransferAll(std::span<Byte> bytes, Socket::Direction direction,
                                   Transfer transfer) const {
  while (!bytes.empty()) {
    const std::optional<size_t> moved = (socket.*transfer)(bytes);
    if (!moved) return false;
    bytes = bytes.subspan(*moved);
    if (!bytes.empty() && !WaitUntilReady(direction)) return false;
  }
  return true;
}

bool ClientConnection::WaitForData() const { return WaitUntilReady(Socket::Direction::Read); }

bool ClientConnection::ReceiveAll(std::span<char> bytes) const {
  return TransferAll(bytes, Socket::Direction::Read, &Socket::Receive);
}

bool ClientConnection::SendAll(std::span<const char> bytes) const {
  return TransferAll(bytes, Socket::Direction::Write, &Socket::Send);
}

std::optional<uint8_t> ClientConnection::TakeWaitingByte() const {
  char byte = 0;
  if (!MayContinue() || socket.Receive({&byte, 1}).value_or(0) == 0) return std::nullopt;
  return static_cast<uint8_t>(byte);
}

void ClientConnection::DiscardWaitingBytes() const {
  std::array<char, 1024> discarded;
  while (MayContinue() && socket.Receive(discarded).value_or(0) > 0) continue;
}

}  // namespace quorel
