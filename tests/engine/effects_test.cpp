/*
 * Puts each kind of effect module through the same set of checks by way of a parameterised
 * fixture, which builds a module, gives it an audible setting and compares its output with its
 * input. The outputs are filled beforehand with a value that the processed noise does not reach,
 * so a channel or frame that was left out can be told apart. Two tests at the end look at the
 * surround level and at the parameter array of the common base class.
 */
#include <gtest/gtest.h>

#include "engine/effects/eq_effect.h"
#include "engine/effects/gain_effect.h"
#include "engine/effects/limiter_effect.h"
#include "engine/effects/restora_effect.h"
#include "engine/effects/surround_effect.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

using Channels = std::vector<Signal>;
// The noise peaks at 0.5 and the strongest gain used is 20 dB, which makes 5 at most, so 9 in an
// output means that nothing was written there.
constexpr float kUnwritten = 9;

Channels NoiseChannels(int count, size_t frames = 2000) {
  Channels channels;
  for (int c = 0; c < count; ++c) channels.push_back(Noise(frames, 0.5f, c + 1));
  return channels;
}

// The blocks have exactly as many pointers as channels, so the sanitizer sees a stray one.
Channels Processed(AudioEffectObject& module, Channels in) {
  const int frames = static_cast<int>(in[0].size());
  Channels out(in.size(), Signal(frames, kUnwritten));
  std::vector<float*> from(in.size()), to(in.size());
  for (size_t c = 0; c < in.size(); ++c) from[c] = in[c].data(), to[c] = out[c].data();
  EXPECT_EQ(module.Process(from.data(), to.data(), frames), frames);
  return out;
}

EffectConfig Enabled(std::initializer_list<float> params = {}) {
  EffectConfig config;
  config.enabled = true;
  // The values go to the front of the parameter array and the rest of it keeps its defaults.
  std::ranges::copy(params, config.params.begin());
  return config;
}

// The two flags select what the shared tests expect: whether a module without its engine falls
// silent in effect, and whether it handles just one pair of channels.
struct ModuleKind {
  const char* name;
  std::unique_ptr<DspAudioEffectObject> (*make)(int channels);
  bool hasEngine;
  bool stereoOnly;
};

// Hides the concrete type behind the base class, so that kinds whose constructors take their
// arguments in different orders fit one function pointer type.
template <class Module, class... Arguments>
std::unique_ptr<DspAudioEffectObject> Make(Arguments... arguments) {
  return std::make_unique<Module>(arguments...);
}

const ModuleKind kKinds[] = {
    {"Gain", [](int n) { return Make<GainAudioEffectObject>(n); }, false, false},
    {"Eq", [](int n) { return Make<EqAudioEffectObject>(n, 48000); }, true, false},
    {"Limiter", [](int n) { return Make<LimiterAudioEffectObject>(n, 48000); }, true, false},
    {"Surround", [](int n) { return Make<PanoravoxSurroundAudioEffectObject>(48000, n); }, true,
     true},
    {"Restora", [](int n) { return Make<RestoraAudioEffectObject>(48000, n); }, true, true},
};

class EveryModule : public testing::TestWithParam<ModuleKind> {
 protected:
  // With a plain record whose values mean something audible to every kind.
  static std::unique_ptr<DspAudioEffectObject> Ready(int channels) {
    auto module = GetParam().make(channels);
    module->Init();
    // A repeated Init has to be harmless, so each test starts from a module that was initialised
    // twice.
    module->Init();
    module->SetConfig(Enabled({20, -6, 1, 2, 0, 1, 10}));
    return module;
  }
};
INSTANTIATE_TEST_SUITE_P(Effects, EveryModule, testing::ValuesIn(kKinds),
                         [](const auto& test) { return test.param.name; });

TEST_P(EveryModule, ProcessesTheChannelsThatItServesAndNoOthers) {
  for (const int count : {1, 2, 5}) {
    const Channels in = NoiseChannels(count), out = Processed(*Ready(count), in);
    for (int c = 0; c < count; ++c) {
      SCOPED_TRACE(testing::Message() << "channel " << c << " of " << count);
      // A stereo-only module copies a lone channel and changes the first two of more. In a block
      // of five it leaves channels 2 to 4 unwritten, so its caller has to pass those on.
      EXPECT_EQ(out[c] == in[c], GetParam().stereoOnly && count == 1);
      EXPECT_EQ(out[c].back() == kUnwritten, GetParam().stereoOnly && c >= 2);
    }
  }
}

TEST_P(EveryModule, CopiesWhileDisabledAndThenGoesOnWhereItWas) {
  for (const int count : {1, 2}) {
    const Channels in = NoiseChannels(count);
    const auto paused = Ready(count), steady = Ready(count);
    Processed(*paused, in);
    Processed(*steady, in);
    paused->SetEnabled(false);
    // Both modules have the same first run behind them. If the disabled run moved or cleared any
    // filter state, the next outputs would differ.
    EXPECT_EQ(Processed(*paused, in), in);
    paused->SetEnabled(true);
    EXPECT_EQ(Processed(*paused, in), Processed(*steady, in));

    paused->SetConfig(EffectConfig());
    EXPECT_EQ(Processed(*paused, in), in);
  }
}

TEST_P(EveryModule, CopiesWhenItHasNoEngine) {
  const auto module = Ready(2);
  module->Deinit();
  module->Deinit();
  // Gain has no engine to lose and would still apply its first value, so it gets 0 dB. The others
  // get 20, which would be heard if an engine were still running.
  module->SetConfig(Enabled({GetParam().hasEngine ? 20.0f : 0.0f, -6, 1, 2}));
  EXPECT_EQ(Processed(*module, NoiseChannels(2)), NoiseChannels(2));
}

TEST_P(EveryModule, TakesMoreFramesThanSixteenBitsCanCount) {
  // In a 16-bit counter 66000 would wrap to 464, and the rest of the output would still hold the
  // marker 9.
  EXPECT_LT(Peak(Processed(*Ready(2), NoiseChannels(2, 66000))[1]), kUnwritten);
}

TEST(SurroundModule, TheLevelCountsWithATableRowButNotWithACustomPreset) {
  const auto heard = [](int32_t mode, int32_t levelPercent, float customLevelDb) {
    SurroundEffectConfig config;
    config.enabled = true;
    config.mode = mode;
    config.levelPercent = levelPercent;
    // The custom preset is a copy of row 3 in all but its level, so a difference in the output can
    // only come from the level.
    config.customPreset = SurroundPresetTable[3];
    config.customPreset.tuning.levelDb = customLevelDb;
    PanoravoxSurroundAudioEffectObject module(48000);
    module.Init();
    module.SetConfig(config);
    return Processed(module, NoiseChannels(2));
  };
  // Row 3 at 50 percent equals a custom level of -28 + 20 * 0.5 = -18 dB. The 80 percent given
  // with the custom mode has no effect, nor has the custom level of 0 dB given with the table row.
  EXPECT_EQ(heard(3, 50, 0), heard(kSurroundCustomMode, 80, -28 + 20 * 0.5f));
  EXPECT_NE(heard(3, 50, 0), heard(3, 80, 0));
}

TEST(DspAudioEffectObject, KeepsItsNameAndParameterArray) {
  struct WithParams : DspAudioEffectObject {
    // With room for two parameters, the third value of the record is dropped, and reading index 2
    // or -1 yields 0.
    bool Init() override { return params.resize(2), true; }
    void OnParamsChanged() override { ++changes; }
    int changes = 0;
  } module;
  module.Init();
  module.SetName("Two");
  module.SetConfig(Enabled({1, 2, 3}));
  module.DumpParams();
  EXPECT_STREQ(module.GetName(), "Two");
  EXPECT_EQ((Signal{module.GetParam(-1), module.GetParam(1), module.GetParam(2)}),
            (Signal{0, 2, 0}));
  EXPECT_EQ(module.GetParamName(-3), "-3");
  EXPECT_EQ(module.changes, 1);
}

}  // namespace
}  // namespace quorel::test
