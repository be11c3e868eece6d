/*
 * Runs playback chains built from short lists of effect records. A provider hands the records to
 * the chain, which makes a module for each type it knows and keeps it under the record's name;
 * audio then goes through in blocks of at most 64 frames. Most checks feed a constant 1, so the
 * output is the chain's gain at each sample, and they follow that gain through the fade that a
 * switching message starts. The last test uses the plain chain with modules added by hand and logs
 * the calls they get.
 */
#include <gtest/gtest.h>

#include "engine/chain/playback_chain.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

struct Record {
  const char* name;
  EffectType type;
  float firstParam = 0;
};

EffectConfigList ConfigsOf(const std::vector<Record>& records) {
  EffectConfigList configs;
  for (const Record& record : records) {
    EffectConfig& config = *configs.emplace_back(std::make_unique<EffectConfig>());
    config.name = record.name;
    config.type = record.type;
    config.enabled = true;
    config.params[0] = record.firstParam;
  }
  return configs;
}

class ListProvider final : public AudioProcessChainProvider {
 public:
  explicit ListProvider(const std::vector<Record>& records) { configs = ConfigsOf(records); }

  // The base class has to store the chain first, or NotifyCallback() would have nobody to tell.
  // Notifying at once makes the records take effect without a further call.
  void Attach(AudioProcessChainProviderCallback* chain) override {
    AudioProcessChainProvider::Attach(chain);
    NotifyCallback();
  }
};

struct Chain {
  Chain(const std::vector<Record>& records, uint32_t channels = 1, uint32_t rate = 48000)
      : chain(std::make_unique<ListProvider>(records)) {
    chain.Init(PlaybackEngineConfig{channels, channels, rate});
  }

  std::vector<Signal> Process(std::vector<Signal> in) {
    std::vector out(in.size(), Signal(in[0].size()));
    // The signal is cut into blocks of 64 frames with a shorter one at the end: 10000 frames give
    // 156 full blocks and one of 16.
    InPieces(in[0].size(), {64}, [&](size_t first, int n) {
      std::vector<float*> from, to;
      for (Signal& channel : in) from.push_back(&channel[first]);
      for (Signal& channel : out) to.push_back(&channel[first]);
      chain.Process(from.data(), to.data(), n);
    });
    return out;
  }

  // The gain of a one-channel chain, sample by sample.
  Signal Gains(size_t frames) { return Process({Signal(frames, 1)})[0]; }

  void SetEffects(uint32_t value) {
    ValueBlock block{DspMessageId::SetEffectsEnabled, value};
    chain.SetParameter({block.id, &block});
  }

  ProjectPlaybackAudioProcessChain chain;
};

// A gain of 10 under a name that the effect-enable message switches.
const std::vector<Record> kSwitchableGain{{"PostEQ2", EffectType::Gain, 20}};

TEST(PlaybackChain, FadesOutSwitchesAtSilenceAndFadesBackIn) {
  // The fade moves by 10 / rate per sample, a tenth of a second each way. At 48000 Hz rounding
  // leaves a little after 4800 steps, so it takes one more.
  for (const auto& [rate, steps] : {std::pair{48000u, 4801u}, {16000u, 1600u}}) {
    Chain chain(kSwitchableGain, 1, rate);
    chain.SetEffects(0);
    const Signal gains = chain.Gains(size_t{3} * steps);
    EXPECT_FLOAT_EQ(gains[0], 10 * (1 - 10 / static_cast<float>(rate)));
    EXPECT_NEAR(gains[steps / 2], 5, 0.01);
    EXPECT_GT(gains[steps - 2], 0);
    EXPECT_EQ(gains[steps - 1], 0);
    // Past the silent sample the gain module is switched off, so the fade now climbs towards 1
    // instead of 10 and is at 0.5 halfway.
    EXPECT_NEAR(gains[steps + steps / 2], 0.5, 0.001);
    EXPECT_LT(gains[2 * steps - 2], 1);
    EXPECT_EQ(gains[2 * steps - 1], 1);
    EXPECT_EQ(chain.chain.FadeStep(), 1);
  }
}

TEST(PlaybackChain, EveryMessageRestartsTheFadeAndOnlyTheLastCounts) {
  Chain chain(kSwitchableGain);
  chain.SetEffects(0);
  chain.Gains(2400);
  // The first fade is only half done at 2400 frames. This message starts again from full gain, so
  // silence comes a whole fade later, and the first message's 0 is not applied: the end is back at
  // 10.
  chain.SetEffects(7);
  const Signal gains = chain.Gains(10000);
  EXPECT_NEAR(gains[0], 10, 0.01);
  EXPECT_EQ(gains[4800], 0);
  EXPECT_EQ(gains.back(), 10);
}

TEST(PlaybackChain, WithoutModulesItCopiesAndDoesNotFade) {
  // An unknown type makes no module, and an empty chain has nothing to switch, so the message must
  // not cause a dip.
  Chain chain({{"Unknown", EffectType{7}}});
  chain.SetEffects(0);
  EXPECT_EQ(chain.Gains(6000), Signal(6000, 1));
}

// The replaced modules get no Deinit; the sanitizer would report their engines.
TEST(PlaybackChain, ANameUsedAgainReplacesItsModuleAndRunsItEachTime) {
  Chain chain({{"Same", EffectType::Eq},
               {"Same", EffectType::Limiter},
               {"Same", EffectType::PanoravoxSurround},
               {"Same", EffectType::Restora},
               {"Same", EffectType::Gain, 20}});
  // The name stands five times in the running order and each time leads to the last module made, a
  // gain of 10, hence 10 to the fifth power. The lookup below shows that case matters in names.
  EXPECT_EQ(chain.Gains(1)[0], 1e5f);
  EXPECT_EQ(chain.chain.GetModule("same"), nullptr);
}

TEST(PlaybackChain, NewConfigurationsLeaveNothingOfTheOld) {
  Chain chain({{"Kept", EffectType::Gain, 20}, {"Dropped", EffectType::Gain, 20}});
  chain.chain.ApplyConfigs(ConfigsOf({{"Kept", EffectType::Gain, 60}}));
  ASSERT_EQ(chain.chain.GetModule("Dropped"), nullptr);
  // 60 dB is a factor of 1000. A leftover 20 dB module would multiply that by 10.
  EXPECT_EQ(chain.Gains(1)[0], 1000);
}

TEST(PlaybackChain, MakesARestoraModuleThatFurtherChannelsPassBy) {
  constexpr size_t kFrames = 200000;
  const std::vector in{CodedMusic(kFrames, 14000, 1), CodedMusic(kFrames, 14000, 2),
                       Noise(kFrames, 1)};
  const std::vector<Signal> out = Chain({{"Restora", EffectType::Restora}}, 3).Process(in);
  const Signal delayed = Delayed(in[1], 1536);
  // For the first second the module merely delays by 1536 frames. By the last half second the
  // restoration has changed the sound by more than -30 dB, while the third channel is passed on
  // without even the delay.
  EXPECT_LT(ErrorDb(std::span(out[1]).first(48000), std::span(delayed).first(48000)), -130);
  EXPECT_GT(ErrorDb(std::span(out[1]).last(24000), std::span(delayed).last(24000)), -30);
  EXPECT_EQ(out[2], in[2]);
}

TEST(ProcessChain, InitialisesConfiguresAndReleasesTheModulesThatItWasGiven) {
  static std::string log;
  struct Logging final : AudioEffectObject {
    ~Logging() override { log += "delete "; }
    // Init reports failure here, yet the chain's own Init still returns true and goes on to name
    // and configure the module.
    bool Init() override { return log += "init ", false; }
    void SetName(const char* name) override { log += name + std::string(" "); }
    void SetParams(const float* values) override { log += std::to_string(int(*values)) + " "; }
    void Deinit() override { log += "deinit "; }
    int Process(ConstPlanar, Planar, int frames) override { return frames; }
  };
  log.clear();
  {
    AudioProcessChain chain(std::make_unique<ListProvider>(
        std::vector<Record>{{"b", EffectType::Gain, 2}, {"absent", EffectType::Gain, 3}}));
    chain.AddModule("b", std::make_unique<Logging>());
    chain.AddModule("a", std::make_unique<Logging>());
    EXPECT_TRUE(chain.Init({}));
    chain.Deinit();
    chain.OnProviderUpdate();
  }
  // Modules come in the order of their names, not of their addition. The record for "absent" finds
  // no module and leaves no trace, and neither does the update after Deinit, as the modules are
  // gone by then.
  EXPECT_EQ(log, "init a init b 2 deinit delete deinit delete ");
}

}  // namespace
}  // namespace quorel::test
