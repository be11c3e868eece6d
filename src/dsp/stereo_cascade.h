// The fast form of BiquadCascadeProcess: the same samples, for two channels at a time.
//
// Two channels would fill only half of the lanes, so the cascade is folded in the middle: lanes 0
// and 1 run its first half while lanes 2 and 3 run its second half a few frames behind. A long
// cascade is first cut into groups whose state fits the registers, and each group is folded.
#pragma once

#include <span>
#include <vector>

#include "dsp/biquad.h"
#include "dsp/lanes.h"
#include "dsp/planar.h"

namespace quorel {

class StereoCascade {
 public:
  // A section of the first half and one of the second, each for both channels.
  struct Stage {
    TransposedSection<Lanes> section;
    BasicBiquadState<Lanes> state;
  };

  // Allocates all it will need for `maxSections`, and starts as a pass-through.
  explicit StereoCascade(int maxSections);

  // Restarts from silence with new sections. Pass-through sections cost nothing afterwards.
  void SetSections(std::span<const BiquadCoefficients> sections);

  void ClearHistory();

  // Two channels; may work in place. A lone channel can be given as both.
  void Process(ConstPlanar in, Planar out, int frames);

 private:
  std::vector<Stage> stages;  // Group after group.
};

}  // namespace quorel
