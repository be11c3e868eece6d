#include "engine/chain/provider.h"

namespace quorel {

void AudioProcessChainProvider::Attach(AudioProcessChainProviderCallback* chain) {
  callback = chain;
}

void AudioProcessChainProvider::Clear() { configs.clear(); }

void AudioProcessChainProvider::NotifyCallback() {
  if (callback) callback->OnProviderUpdate();
}

}  // namespace quorel
