#include "diagnostics/dsp_host.h"

#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "diagnostics/client_connection.h"

namespace quorel {
namespace {

constexpr int kBacklog = 100;
constexpr std::chrono::milliseconds kListenPollInterval{500};

// Skips whatever comes before the sync, but does not wait for more to arrive.
bool FindSync(const ClientConnection& connection) {
  uint32_t lastFour = 0;
  while (lastFour != DspHostFrame::kSync) {
    const std::optional<uint8_t> byte = connection.TakeWaitingByte();
    if (!byte) return false;
    lastFour = lastFour << 8 | *byte;
  }
  return true;
}

std::optional<DspHostFrame> ReceiveHeader(const ClientConnection& connection) {
  static_assert(std::endian::native == std::endian::little);
  std::array<char, sizeof(DspHostFrame)> bytes{};
  if (!FindSync(connection) || !connection.ReceiveAll(bytes)) return std::nullopt;

  const auto frame = std::bit_cast<DspHostFrame>(bytes);
  if (frame.length < 0 || frame.length > DspHostFrame::kMaxPayloadBytes) return std::nullopt;
  return frame;
}

}  // namespace

DspHost::DspHost(uint32_t port, std::chrono::milliseconds connectionTimeLimit)
    : port(port), connectionTimeLimit(connectionTimeLimit) {}

DspHost::~DspHost() { Stop(); }

void DspHost::Start(QuorelDsp* servedEngine) {
  Stop();
  engine = servedEngine;
  socketsStarted = StartSocketLibrary();
  running = true;
  listenerThread = std::thread(&DspHost::ListenLoop, this);
}

void DspHost::Stop() {
  running = false;
  if (listenerThread.joinable()) listenerThread.join();
  if (std::exchange(socketsStarted, false)) StopSocketLibrary();
}

void DspHost::ListenLoop() {
  const Socket listener = Socket::Listen(static_cast<uint16_t>(port), kBacklog);
  while (running && listener.IsOpen()) {
    if (!listener.Wait(Socket::Direction::Read, kListenPollInterval)) continue;
    Socket accepted = listener.Accept();
    if (!accepted.IsOpen()) continue;

    const ClientConnection connection(std::move(accepted), connectionTimeLimit, running);
    if (connection.WaitForData()) HandleClient(connection);
  }
}

void DspHost::HandleClient(const ClientConnection& connection) {
  const std::optional<DspHostFrame> frame = ReceiveHeader(connection);
  if (!frame) return;

  // Handlers are not told the length, so a short frame must not give them a short buffer.
  std::vector<char> buffer(DspHostFrame::kMaxPayloadBytes);
  const std::span<char> payload = std::span(buffer).first(frame->length);
  if (!connection.ReceiveAll(payload)) return;

  if (frame->type == DspHostFrame::kRequest) {
    HandleRequest(engine, buffer.data());
    if (connection.SendAll(payload)) connection.DiscardWaitingBytes();
  } else {
    HandleCommand(engine, buffer.data());
  }
}

}  // namespace quorel
