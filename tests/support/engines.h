// Short ways to drive the engines through their entry points.
#pragma once

#include "engine/playback_engine.h"
#include "support/signals.h"

namespace quorel::test {

struct Speaker {
  explicit Speaker(int channels = 2, int rate = 48000)
      : engine(PlaybackEngineCreate(channels, channels, rate)), channels(channels) {}

  // In place, on interleaved samples.
  Signal Process(Signal x, const std::vector<int>& cuts = {480}) const {
    InPieces(x.size() / channels, cuts, [&](size_t first, int n) {
      float* samples = x.data() + first * channels;
      PlaybackEngineProcess(engine.get(), samples, samples, n);
    });
    return x;
  }

  void Send(DspMessageId id, uint32_t value) const {
    const ValueBlock block{id, value};
    PlaybackEngineSetParameter(engine.get(), &block);
  }

  OwnedPlaybackEngine engine;
  int channels;
};

}  // namespace quorel::test
