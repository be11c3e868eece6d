/*
 * Wraps blocking IPv4 stream sockets behind one integer handle, with a few aliases that let the
 * same calls compile against Winsock and POSIX. Connection attempts go through Connect, which
 * CanConnect uses once and the constructor repeats. A usual exchange sends, finishes sending, then
 * receives until the peer closes.
 */
#include "support/loopback_client.h"

#ifdef _WIN32
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "platform/socket.h"
#include "support/threads.h"

namespace quorel::test {
namespace {

#ifdef _WIN32
constexpr int kSendFlags = 0;
constexpr int kStopSending = SD_SEND;
#else
using SOCKET = int;
// Without this flag, writing to a connection that the peer has closed could raise SIGPIPE and end
// the process instead of failing the call.
constexpr int kSendFlags = MSG_NOSIGNAL;
constexpr int kStopSending = SHUT_WR;
constexpr auto closesocket = close;
#endif

SOCKET Native(intptr_t handle) { return static_cast<SOCKET>(handle); }

SOCKET NewSocket() {
  [[maybe_unused]] static const bool started = StartSocketLibrary();
  return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

intptr_t Connect(uint16_t port) {
  const SOCKET native = NewSocket();
  const sockaddr_in address = Loopback(port);
  if (connect(native, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    return static_cast<intptr_t>(native);
  }
  // Each attempt has its own socket, so a failed one is closed here and retries do not pile up
  // handles.
  closesocket(native);
  return -1;
}

}  // namespace

uint16_t FreePort() {
  const SOCKET native = NewSocket();
  // Port 0 lets the system choose; getsockname then reads the choice back. If bind fails, the
  // result is 0.
  sockaddr_in address = Loopback(0);
  socklen_t size = sizeof address;
  if (bind(native, reinterpret_cast<sockaddr*>(&address), size) == 0) {
    getsockname(native, reinterpret_cast<sockaddr*>(&address), &size);
  }
  closesocket(native);
  return ntohs(address.sin_port);
}

bool LoopbackClient::CanConnect(uint16_t port) {
  const intptr_t handle = Connect(port);
  if (handle != -1) closesocket(Native(handle));
  return handle != -1;
}

LoopbackClient::LoopbackClient(uint16_t port) {
  Eventually([&] { return (handle = Connect(port)) != -1; });
}

LoopbackClient::~LoopbackClient() { closesocket(Native(handle)); }

bool LoopbackClient::Send(std::string_view bytes) const {
  const int size = static_cast<int>(bytes.size());
  // A partial send counts as failure too.
  return send(Native(handle), bytes.data(), size, kSendFlags) == size;
}

// Closes one direction only: the peer sees the end of the data, and its answer can still be
// received.
void LoopbackClient::FinishSending() const { shutdown(Native(handle), kStopSending); }

std::string LoopbackClient::ReceiveUntilClosed() const {
  std::string received;
  char buffer[4096];
  // An orderly close gives 0 and an error -1. Both end the loop, so bytes that came before a reset
  // are still returned.
  for (intptr_t n = 0; (n = recv(Native(handle), buffer, sizeof buffer, 0)) > 0;) {
    received.append(buffer, n);
  }
  return received;
}

void LoopbackClient::ResetOnClose() const {
  // Lingering for zero seconds makes the close drop unsent data and reset the connection.
  const linger none{1, 0};
  setsockopt(Native(handle), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&none),
             sizeof none);
}

}  // namespace quorel::test
