#include "dsp/stereo_cascade.h"

#include <algorithm>

namespace quorel {
namespace {

using Stage = StereoCascade::Stage;

// Two of the sixteen registers hold a stage's state; the arithmetic needs the rest.
constexpr size_t kStagesPerGroup = 5;

// Frames by which the second half trails the first. With a lag of one, each step would have to wait
// for the whole of the step before it; with four, the processor can overlap them.
constexpr int kLagFrames = 4;

constexpr IntLanes kFirstHalf{-1, -1, 0, 0};
constexpr IntLanes kSecondHalf{0, 0, -1, -1};
constexpr IntLanes kBothHalves{-1, -1, -1, -1};

bool ChangesSignal(const BiquadCoefficients& c) {
  return c.b0 != 1 || c.b1 != 0 || c.b2 != 0 || c.c1 != 0 || c.c2 != 0;
}

TransposedSection<Lanes> Fold(const BiquadCoefficients& first, const BiquadCoefficients& second) {
  const auto lanes = [](float a, float b) { return Lanes{a, a, b, b}; };
  return TransposedSection<Lanes>({lanes(first.b0, second.b0), lanes(first.b1, second.b1),
                                   lanes(first.b2, second.b2), lanes(first.c1, second.c1),
                                   lanes(first.c2, second.c2)});
}

void AppendGroup(std::span<const BiquadCoefficients> sections, std::vector<Stage>& stages) {
  const size_t half = (sections.size() + 1) / 2;
  for (size_t i = 0; i < half; ++i) {
    const bool padded = half + i == sections.size();
    stages.push_back({Fold(sections[i], padded ? kPassThroughSection : sections[half + i]), {}});
  }
}

template <size_t StageCount>
void RunGroup(Stage* stages, ConstPlanar in, Planar out, int frames) {
  std::array<BasicBiquadState<Lanes>, StageCount> states;
  for (size_t k = 0; k < StageCount; ++k) states[k] = stages[k].state;

  // The state of the lanes outside `running` stands still.
  const auto step = [&](IntLanes running, Lanes x) {
    for (size_t k = 0; k < StageCount; ++k) {
      BasicBiquadState<Lanes> next = states[k];
      x = stages[k].section.Step(x, next);
      states[k] = {running ? next.s1 : states[k].s1, running ? next.s2 : states[k].s2};
    }
    return x;
  };
  const auto read = [&](int f) { return Pair(in[0][f], in[1][f]); };
  const auto write = [&](int f, Lanes y) {
    out[0][f] = y[2];
    out[1][f] = y[3];
  };

  // The first half gets ahead, both halves run, then the second catches up: no delay is added.
  std::array<Lanes, kLagFrames> halfway{};  // The first half's result for f, at f % kLagFrames.
  const int lag = std::min(frames, kLagFrames);
  for (int f = 0; f < lag; ++f) halfway[f] = step(kFirstHalf, read(f));
  for (int f = kLagFrames; f < frames; ++f) {
    Lanes& slot = halfway[f % kLagFrames];
    slot = step(kBothHalves, JoinPairs(read(f), slot));
    write(f - kLagFrames, slot);
  }
  for (int f = frames - lag; f < frames; ++f) {
    write(f, step(kSecondHalf, JoinPairs(Lanes{}, halfway[f % kLagFrames])));
  }

  for (size_t k = 0; k < StageCount; ++k) stages[k].state = states[k];
}

constexpr std::array kRunGroupOfSize{RunGroup<1>, RunGroup<2>, RunGroup<3>, RunGroup<4>,
                                     RunGroup<5>};
static_assert(kRunGroupOfSize.size() == kStagesPerGroup);

}  // namespace

StereoCascade::StereoCascade(int maxSections) { stages.reserve((maxSections + 1) / 2); }

void StereoCascade::SetSections(std::span<const BiquadCoefficients> sections) {
  stages.clear();
  std::array<BiquadCoefficients, 2 * kStagesPerGroup> group{};
  size_t count = 0;
  for (const BiquadCoefficients& section : sections) {
    if (ChangesSignal(section)) group[count++] = section;
    if (count == group.size()) {
      AppendGroup(group, stages);
      count = 0;
    }
  }
  AppendGroup(std::span(group).first(count), stages);
}

void StereoCascade::ClearHistory() {
  for (Stage& stage : stages) stage.state = {};
}

void StereoCascade::Process(ConstPlanar in, Planar out, int frames) {
  if (stages.empty()) CopyPlanar(in, out, frames, 2);
  for (size_t first = 0; first < stages.size(); first += kStagesPerGroup) {
    const size_t size = std::min(stages.size() - first, kStagesPerGroup);
    kRunGroupOfSize[size - 1](&stages[first], first == 0 ? in : out, out, frames);
  }
}

}  // namespace quorel
