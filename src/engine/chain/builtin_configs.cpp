#include "engine/chain/builtin_configs.h"

#include <cstring>

#include "dsp/channel_limiter.h"
#include "dsp/eq.h"

namespace quorel {
namespace {

constexpr auto kHighpass2 = static_cast<float>(BiquadFilterType::Highpass2);
constexpr auto kPeaking = static_cast<float>(BiquadFilterType::Peaking);

constexpr float kHeadroomDb = -10;

// Bands run in the order in which they stand, and their rounding depends on it.
// clang-format off
constexpr EqBand kPreEqBands[] = {
    //  Hz   dB     Q
    { 180,  -3, 0.8f, kHighpass2},
    { 350, -10, 2.0f, kPeaking},
    { 800,  -3, 3.0f, kPeaking},
    {1500,   3, 2.0f, kPeaking},
    {3000,   3, 2.8f, kPeaking},
    {4000,  -9, 8.0f, kPeaking},
    {5000,   8, 3.0f, kPeaking},
    {9000,  -5, 6.0f, kPeaking},
    { 250,  10, 2.5f, kPeaking},
};

constexpr EqBand kPostEqBands[] = {
    { 200,  -3, 0.8f, kHighpass2},
};

constexpr EqBand kPostEq2Bands[] = {
    { 200,  -3, 0.8f, kHighpass2},
    { 250,  10, 2.5f, kPeaking},
    { 350, -15, 3.5f, kPeaking},
    { 800,  -3, 3.0f, kPeaking},
    {1500,   3, 2.0f, kPeaking},
    {3000,   3, 2.8f, kPeaking},
    {4000,  -9, 8.0f, kPeaking},
    {5000,   8, 3.0f, kPeaking},
    {9000,  -5, 6.0f, kPeaking},
    { 450,  -5, 4.5f, kPeaking},
};
// clang-format on

constexpr ChannelLimiterParams LimiterWithRelease(float releaseMs) {
  return {.gainDb = 7,
          .thresholdDb = -3,
          .releaseThresholdOffsetDb = -0.848f,
          .attackMs = 10,
          .releaseMs = releaseMs,
          .unused = 131};
}

constexpr SurroundPreset kSurroundPreset{
    .tuning = {.cutoffHz = 500, .levelDb = -18, .path2InputGainDb = -15, .path2MixGainDb = -100},
    .levelMinDb = -20,
    .levelMaxDb = -1};

constexpr LookaheadLimiterParams kSurroundLimiter{.thresholdDb = -20,
                                                  .attackMs = 10,
                                                  .releaseMs = 200,
                                                  .ceilingOffsetDb = -0.848f,
                                                  .lookaheadSamples = 131};

template <class Config>
std::unique_ptr<Config> EnabledRecord(const char* name, EffectType type) {
  auto config = std::make_unique<Config>();
  config->version = 1;
  config->type = type;
  config->enabled = true;
  config->name = name;
  return config;
}

// `params` is any record of floats; it fills the parameter array from the start.
template <class Params>
std::unique_ptr<EffectConfig> Record(const char* name, EffectType type, const Params& params) {
  auto config = EnabledRecord<EffectConfig>(name, type);
  static_assert(sizeof params <= sizeof config->params);
  std::memcpy(config->params.data(), &params, sizeof params);
  return config;
}

std::unique_ptr<EffectConfig> SurroundRecord() {
  auto config = EnabledRecord<SurroundEffectConfig>(kSurroundModule, EffectType::PanoravoxSurround);
  config->mode = kSurroundCustomMode;
  config->levelPercent = 80;  // Not heard: a custom preset brings its own level.
  config->customPreset = kSurroundPreset;
  config->outputLimiter.params = kSurroundLimiter;
  return config;
}

}  // namespace

void PlaybackAudioProcessChainProvider::Attach(AudioProcessChainProviderCallback* chain) {
  AudioProcessChainProvider::Attach(chain);
  configs.push_back(Record("Headroom", EffectType::Gain, kHeadroomDb));
  configs.push_back(Record("PreEQ", EffectType::Eq, kPreEqBands));
  configs.push_back(Record("Limiter", EffectType::Limiter, LimiterWithRelease(200)));
  configs.push_back(Record("PostEQ", EffectType::Eq, kPostEqBands));
  configs.push_back(SurroundRecord());
  configs.push_back(Record(kPostEq2Module, EffectType::Eq, kPostEq2Bands));
  configs.push_back(Record(kLimiter2Module, EffectType::Limiter, LimiterWithRelease(10)));
  MarkAttached();
  NotifyCallback();
}

}  // namespace quorel
