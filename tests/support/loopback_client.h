// A blocking TCP client that only ever talks to this machine. It shares no code with the listener.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorel::test {

// One that nothing is using at this moment.
uint16_t FreePort();

class LoopbackClient {
 public:
  // Tries once.
  static bool CanConnect(uint16_t port);

  // Keeps trying until something listens.
  explicit LoopbackClient(uint16_t port);
  ~LoopbackClient();

  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  // False once the other side has closed.
  bool Send(std::string_view bytes) const;
  void FinishSending() const;
  std::string ReceiveUntilClosed() const;

  // Makes the close abrupt, as when a process dies.
  void ResetOnClose() const;

 private:
  intptr_t handle = -1;
};

}  // namespace quorel::test
