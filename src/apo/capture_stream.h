// Maps an interleaved capture stream onto the capture engine, whose shape is fixed.
//
// Channel 0 is the engine's reference and channel 1 its microphone, and the two outputs go back to
// the same places. Further channels pass the engine by, but are delayed as much as it delays, so
// that a microphone array stays aligned.
#pragma once

#include <vector>

#include "engine/capture_engine.h"

namespace quorel {

class CaptureStream {
 public:
  // Allocates. With the same count as before, the samples in flight are kept, as the engine's are.
  // False, and nothing changes, if there is no memory.
  bool SetChannels(int count);

  // In place, on two channels or more. Allocates nothing of its own.
  void Process(QuorelDspCapture& engine, float* samples, int frames);

 private:
  void RunEngine(QuorelDspCapture& engine, float* samples, int frames) const;
  void DelayOtherChannels(float* samples, int frames);

  int channels = 0;
  std::vector<float> delayed;  // A ring of kChainFrameSize frames of the other channels.
  int delayPosition = 0;
};

}  // namespace quorel
