// Parameter messages: how callers control an engine. See docs/messages.md.
//
// A caller passes a block of bytes that starts with a message id. The layouts are fixed, and a
// block may lie at any address, a network payload included, so it is only ever read by copying.
#pragma once

#include <cstdint>
#include <cstring>

namespace quorel {

enum class DspMessageId : uint32_t {
  GetSpkVersion = 10001,         // get, playback: VersionBlock
  ReinitSampleRate = 10002,      // set, playback: ValueBlock with the rate in Hz
  SetEffectsEnabled = 10003,     // set, playback: ValueBlock, 0 for off
  GetMicVersion = 20001,         // get, capture: VersionBlock
  PlaybackDumpControl = 910001,  // set, playback: DumpControlBlock
  CaptureDumpControl = 920002,   // set, capture: DumpControlBlock
};

struct VersionBlock {
  DspMessageId id;
  char text[256];
};
static_assert(sizeof(VersionBlock) == 260);

struct ValueBlock {
  DspMessageId id;
  uint32_t value;
};
static_assert(sizeof(ValueBlock) == 8);

#pragma pack(push, 1)
struct DumpControlBlock {
  DspMessageId id;
  char name[64];   // Needs no terminator when it is full.
  uint8_t enable;  // Not 0 starts the dumper; 0 stops it.
};
#pragma pack(pop)
static_assert(sizeof(DumpControlBlock) == 69);

template <class Block>
Block ReadBlock(const void* bytes) {
  Block block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

inline DspMessageId IdOfBlock(const void* block) { return ReadBlock<DspMessageId>(block); }

// Lives for one call. The block stays the caller's; a get handler may write into it.
struct DspMessage {
  DspMessageId id;
  void* block;
};

// Fills the text of a VersionBlock, padding it with zeros.
void WriteVersionText(void* block, const char* version);

}  // namespace quorel
