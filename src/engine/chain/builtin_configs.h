// The tuning of the speaker path. It is fixed: nothing loads configurations from elsewhere.
#pragma once

#include "engine/chain/provider.h"

namespace quorel {

inline constexpr char kSurroundModule[] = "Panoravox_Surround";
inline constexpr char kPostEq2Module[] = "PostEQ2";
inline constexpr char kLimiter2Module[] = "Limiter2";

// The modules that follow the effect-enable state. The others always run.
inline constexpr const char* kSwitchableModules[] = {kSurroundModule, kPostEq2Module,
                                                     kLimiter2Module};

class PlaybackAudioProcessChainProvider final : public AudioProcessChainProvider {
 public:
  // Appends the seven built-in records and has the chain build them before it returns.
  void Attach(AudioProcessChainProviderCallback* chain) override;
};

}  // namespace quorel
