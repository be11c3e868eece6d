#include "platform/socket.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace quorel {
namespace {

constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

int Native(intptr_t handle) { return static_cast<int>(handle); }

std::optional<size_t> Transferred(ssize_t result) {
  if (result > 0) return result;
  if (result < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  return std::nullopt;
}

}  // namespace

bool StartSocketLibrary() { return true; }
void StopSocketLibrary() {}

Socket Socket::Listen(uint16_t port, int backlog) {
  const int native = socket(AF_INET, SOCK_STREAM | kSocketFlags, IPPROTO_TCP);
  Socket listener(native);
  if (!listener.IsOpen()) return {};

  const int on = 1;
  setsockopt(native, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_ANY)}, {}};
  if (bind(native, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return {};
  if (listen(native, backlog) != 0) return {};
  return listener;
}

Socket::~Socket() {
  if (IsOpen()) close(Native(handle));
}

bool Socket::Wait(Direction direction, std::chrono::milliseconds timeout) const {
  const short events = direction == Direction::Read ? POLLRDNORM | POLLRDBAND : POLLWRNORM;
  pollfd request{Native(handle), events, 0};
  return poll(&request, 1, static_cast<int>(timeout.count())) > 0;
}

Socket Socket::Accept() const {
  return Socket(accept4(Native(handle), nullptr, nullptr, kSocketFlags));
}

std::optional<size_t> Socket::Receive(std::span<char> bytes) const {
  return Transferred(recv(Native(handle), bytes.data(), bytes.size(), 0));
}

std::optional<size_t> Socket::Send(std::span<const char> bytes) const {
  return Transferred(send(Native(handle), bytes.data(), bytes.size(), MSG_NOSIGNAL));
}

}  // namespace quorel
