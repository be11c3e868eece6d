#include "platform/socket.h"

#include <winsock2.h>

namespace quorel {
namespace {

SOCKET Native(intptr_t handle) { return static_cast<SOCKET>(handle); }

std::optional<size_t> Transferred(int result) {
  if (result > 0) return result;
  if (result < 0 && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
  return std::nullopt;
}

}  // namespace

bool StartSocketLibrary() {
  WSADATA details;
  return WSAStartup(MAKEWORD(2, 2), &details) == 0;
}

void StopSocketLibrary() { WSACleanup(); }

Socket Socket::Listen(uint16_t port, int backlog) {
  const SOCKET native = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  Socket listener(static_cast<intptr_t>(native));
  if (!listener.IsOpen()) return {};

  u_long on = 1;
  setsockopt(native, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  if (ioctlsocket(native, static_cast<long>(FIONBIO), &on) != 0) return {};

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(native, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
  if (listen(native, backlog) != 0) return {};
  return listener;
}

Socket::~Socket() {
  if (IsOpen()) closesocket(Native(handle));
}

bool Socket::Wait(Direction direction, std::chrono::milliseconds timeout) const {
  const short events = direction == Direction::Read ? POLLRDNORM | POLLRDBAND : POLLWRNORM;
  WSAPOLLFD request{Native(handle), events, 0};
  return WSAPoll(&request, 1, static_cast<int>(timeout.count())) > 0;
}

// The connection inherits the listener's non-blocking mode.
Socket Socket::Accept() const {
  return Socket(static_cast<intptr_t>(accept(Native(handle), nullptr, nullptr)));
}

std::optional<size_t> Socket::Receive(std::span<char> bytes) const {
  return Transferred(recv(Native(handle), bytes.data(), static_cast<int>(bytes.size()), 0));
}

std::optional<size_t> Socket::Send(std::span<const char> bytes) const {
  return Transferred(send(Native(handle), bytes.data(), static_cast<int>(bytes.size()), 0));
}

}  // namespace quorel
