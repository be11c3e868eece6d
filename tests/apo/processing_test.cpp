// Audio through the DLL, and the switching of the effects.
#include "apo/render_apo.h"
#include "dll.h"
#include "support/engines.h"
#include "support/threads.h"

namespace quorel::test {
namespace {

// Processing works in place, so the parameter is a copy and the caller keeps its input to compare
// with.
Signal Played(ApoHost& host, Signal x) {
  host.Process(x);
  return x;
}

// Leaves GetValue to the test.
struct ReadOnlyStore : Counted<IPropertyStore> {
  HRESULT GetCount(DWORD*) override { return E_NOTIMPL; }
  HRESULT GetAt(DWORD, PROPERTYKEY*) override { return E_NOTIMPL; }
  HRESULT SetValue(REFPROPERTYKEY, REFPROPVARIANT) override { return E_NOTIMPL; }
  HRESULT Commit() override { return E_NOTIMPL; }
};

// Two separate reasons to do nothing are covered: a single channel in the default mode, and the
// raw mode with two channels, which would otherwise be processed.
TEST_P(EitherApo, RawAndOneChannelStreamsPassUntouched) {
  const Signal noise = Noise(3000, 1);
  ASSERT_EQ(host.Initialize(), S_OK);
  ASSERT_EQ(host.Lock(1, 48000), S_OK);
  EXPECT_EQ(Played(host, noise), noise);

  ApoHost raw;
  ASSERT_EQ(raw.Create(GetParam().clsid), S_OK);
  ASSERT_EQ(raw.Initialize(AUDIO_SIGNALPROCESSINGMODE_RAW), S_OK);
  ASSERT_EQ(raw.Lock(2, 48000), S_OK);
  EXPECT_EQ(Played(raw, noise), noise);
}

TEST_P(EitherApo, FollowsTheFlagsAndCountsOfItsConnections) {
  ASSERT_EQ(host.Initialize(), S_OK);
  ASSERT_EQ(host.Lock(2, 48000), S_OK);
  Signal in, out;
  APO_CONNECTION_PROPERTY output{};
  // Runs one period of 400 stereo frames, 800 of the 960 samples, after filling the output with 9
  // and its count with 7. True means that the call left the output's samples, count and flags as
  // they were.
  const auto process = [&](APO_BUFFER_FLAGS flags, UINT32 outputCount) {
    in.assign(960, 0.5f), out.assign(960, 9);
    APO_CONNECTION_PROPERTY input{UINT_PTR(in.data()), 400, flags, 0};
    output = {UINT_PTR(out.data()), 7, BUFFER_INVALID, 0};
    APO_CONNECTION_PROPERTY *inputs = &input, *outputs = &output;
    host.realTime->APOProcess(1, &inputs, outputCount, &outputs);
    return output.u32ValidFrameCount == 7 && output.u32BufferFlags == 0 && out == Signal(960, 9);
  };
  EXPECT_TRUE(process(BUFFER_INVALID, 1)) << "the output is untouched";
  // 3 is none of the named flags, which are 0, 1 and 2, and has to be treated like an invalid
  // buffer.
  EXPECT_TRUE(process(APO_BUFFER_FLAGS(3), 1));

  process(BUFFER_SILENT, 1);
  EXPECT_EQ(output.u32BufferFlags, BUFFER_SILENT);
  EXPECT_EQ(output.u32ValidFrameCount, 400);
  // The input holds 0.5 throughout, yet 400 frames of 2 channels come out as 800 zeros: the flag
  // outweighs the samples. The first sound is the old 9 just past the period.
  EXPECT_EQ(FirstSound(out), 800);

  // With no output connection the period still has to enter the engine. The silent period after it
  // then opens with the delayed end of that sound, where a skipped period would have left zeros.
  EXPECT_TRUE(process(BUFFER_VALID, 0));
  process(BUFFER_SILENT, 1);
  EXPECT_EQ(FirstSound(out), 0) << "the engine ran both times";
}

TEST_P(EitherApo, SurvivesNotificationsDuringLockProcessAndUnlock) {
  ASSERT_EQ(host.Initialize(), S_OK);
  const Signal noise = Noise(1920, 1);
  // Alternates off and on from a second thread for as long as the loop below runs.
  const Repeatedly notifier([&](unsigned i) { host.SetProperty(EffectsEnablePropertyKey, i % 2); });
  const Repeatedly lister([&](unsigned) {
    const UniqueHandle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    GUID* effects = nullptr;
    UINT count = 0;
    host.systemEffects->GetEffectsList(&effects, &count, event.get());
  });
  // Both counts must reach 300, so a slow notifier thread still gets its share of rounds to
  // collide with.
  for (int round = 0; round < 300 || notifier.Calls() < 300; ++round) {
    ASSERT_EQ(host.Lock(2, 48000), S_OK);
    // Where a switch lands in the signal is a matter of timing, so only a generous bound on the
    // output can be checked.
    ASSERT_LT(Peak(Played(host, noise)), 100);
    ASSERT_EQ(host.Unlock(), S_OK);
  }
}

TEST(SpeakerApo, LockUnlockAndTheLastReleaseWaitForANotificationAtWork) {
  struct SlowStore : ReadOnlyStore {
    HRESULT GetValue(REFPROPERTYKEY, PROPVARIANT*) override {
      // Set before the wait, which tells the test that the notification is now inside the store
      // and stuck there.
      reading = true;
      Eventually([this] { return !held; });
      return S_OK;
    }
    std::atomic<bool> held = false, reading = false;
  } store;
  auto host = std::make_unique<ApoHost>();
  host->effectsProperties = &store;
  ASSERT_EQ(host->Create(CLSID_QuorelDspSpkAPOMFX), S_OK);
  ASSERT_EQ(host->Initialize(), S_OK);
  // Fetched while the host exists, because the last step destroys the host and the notifier thread
  // must not read from it then.
  IMMNotificationClient* const client = host->notifications;  // Like Windows, without a reference.

  // Holds a notification inside the store, runs the step, and has another thread let go after 300
  // ms. A step that waits returns with held already false, which gives true; one that does not
  // wait returns early and gives false. The result is taken before the threads are joined, and
  // resume is joined first, which frees the notifier to finish.
  const auto waits = [&](auto step) {
    store.held = true, store.reading = false;
    const std::jthread notifier(
        [&] { client->OnPropertyValueChanged(L"", EffectsEnablePropertyKey); });
    EXPECT_TRUE(Eventually([&] { return store.reading.load(); }));
    const std::jthread resume([&] {
      // Ample for a step that does not wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      store.held = false;
    });
    step();
    return !store.held;
  };
  EXPECT_TRUE(waits([&] { EXPECT_EQ(host->Lock(2, 48000), S_OK); }));
  EXPECT_TRUE(waits([&] { EXPECT_EQ(host->Unlock(), S_OK); }));
  // Locked again so that the release meets an object that is still in its locked state.
  ASSERT_EQ(host->Lock(2, 48000), S_OK);
  EXPECT_TRUE(waits([&] { host.reset(); }));
  // The store lives on the stack, so no reference to it may outlast the host.
  EXPECT_EQ(store.references, 0);
}

TEST(SpeakerApo, PlaysExactlyWhatTheEnginePlays) {
  ApoHost host;
  host.SetProperty(EffectsEnablePropertyKey, 1);
  ASSERT_EQ(host.Create(CLSID_QuorelDspSpkAPOMFX), S_OK);
  ASSERT_EQ(host.Initialize(), S_OK);
  // Each pair is locked and unlocked on the same object, so a new format must leave nothing of the
  // one before.
  for (const auto& [channels, rate] : {std::pair{2, 48000}, {6, 44100}, {2, 16000}, {3, 192000}}) {
    ASSERT_EQ(host.Lock(channels, rate), S_OK);
    const Speaker engine(channels, rate);
    engine.Send(DspMessageId::SetEffectsEnabled, 1);
    // Half a second of sound: 2 channels at 48000 make 48000 samples, or 24000 frames.
    const Signal noise = Bursts(size_t{1} * channels * rate / 2, 1);
    // Compared inside EXPECT_TRUE, so a mismatch does not print hundreds of thousands of samples.
    EXPECT_TRUE(Played(host, noise) == engine.Process(noise)) << channels << " at " << rate;
    ASSERT_EQ(host.Unlock(), S_OK);
  }
}

TEST(SpeakerApo, APropertyChangeFadesSwitchesAndSignals) {
  ApoHost host;
  ASSERT_EQ(host.Create(CLSID_QuorelDspSpkAPOMFX), S_OK);
  ASSERT_EQ(host.Initialize(), S_OK);
  host.SetProperty(EffectsEnablePropertyKey, 1);  // Before the lock: kept for it.
  // Asking also uses up the signal, since the first step below expects none.
  EXPECT_TRUE(host.EffectsChanged());
  ASSERT_EQ(host.Lock(2, 48000), S_OK);
  const Speaker engine;
  engine.Send(DspMessageId::SetEffectsEnabled, 1);

  // The message is what the bare engine is sent to mirror the property change; an empty one means
  // that the change must have no effect. The first key differs from the real one only in its pid.
  // The value 5 shows that any non-zero number turns the effects on.
  const struct {
    PROPERTYKEY key;
    UINT32 value;
    std::optional<uint32_t> message;
    bool signalled;
  } steps[] = {
      {{EffectsEnablePropertyKey.fmtid, 1}, 0, {}, false},
      {EffectsEnablePropertyKey, 0, 0, true},
      {EffectsEnablePropertyKey, 5, 1, true},
      {EffectsEnablePropertyKey, 1, 1, false},  // No change, but the fade runs all the same.
      {PKEY_AudioEndpoint_Disable_SysFx, 1, 0, true},
      {PKEY_AudioEndpoint_Disable_SysFx, 0, 1, true},
  };
  const Signal noise = Noise(24000, 0.5f);
  // The steps build on each other: both sides keep their state and play the same noise every time,
  // even after a change that is ignored. The last step turns the effects on again only because the
  // enabling property was left at 1.
  for (const auto& step : steps) {
    EXPECT_EQ(host.SetProperty(step.key, step.value), S_OK);
    if (step.message) engine.Send(DspMessageId::SetEffectsEnabled, *step.message);
    EXPECT_EQ(host.EffectsChanged(), step.signalled) << &step - steps;
    EXPECT_TRUE(Played(host, noise) == engine.Process(noise)) << &step - steps;
  }
}

TEST(SpeakerApo, TheEffectsAreOnOnlyIfEverythingAgrees) {
  struct Reading {
    HRESULT result;
    VARTYPE type;
    ULONG value;
  };
  struct Store : ReadOnlyStore {
    HRESULT GetValue(REFPROPERTYKEY key, PROPVARIANT* variant) override {
      // pid 5 is that of PKEY_AudioEndpoint_Disable_SysFx; a request for another key gets the
      // enabling value.
      const Reading& reading = key.pid == 5 ? disable : enable;
      variant->vt = reading.type;
      variant->ulVal = reading.value;
      return reading.result;
    }
    Reading disable, enable;
  } store;
  const auto enabled = [&](Reading disable, Reading enable,
                           const GUID& mode = AUDIO_SIGNALPROCESSINGMODE_DEFAULT) {
    store.disable = disable, store.enable = enable;
    return IsEffectsEnabled(store, EffectsEnablePropertyKey, mode);
  };
  constexpr Reading kSet{S_OK, VT_UI4, 1}, kAbsent{S_OK, VT_EMPTY, 0};
  constexpr Reading kWrongType{S_OK, VT_I4, 1}, kUnreadable{E_FAIL, VT_EMPTY, 0};

  // The two properties are not judged alike. A disabling value that is absent or of the wrong type
  // does not disable, but a failure to read it does. The enabling value has to be present,
  // readable and a VT_UI4.
  EXPECT_EQ(enabled(kAbsent, kSet), 1);
  EXPECT_EQ(enabled(kWrongType, kSet), 1);
  EXPECT_EQ(enabled(kUnreadable, kSet), 0);
  EXPECT_EQ(enabled(kAbsent, kSet, AUDIO_SIGNALPROCESSINGMODE_RAW), 0);
  for (const Reading& enable : {kAbsent, kWrongType, kUnreadable})
    EXPECT_EQ(enabled(kAbsent, enable), 0);
}

TEST(MicrophoneApo, DelaysEveryChannelInItsOwnPlaceAcrossLocks) {
  ApoHost host;
  ASSERT_EQ(host.Create(CLSID_QuorelDspMicAPOMFX), S_OK);
  ASSERT_EQ(host.Initialize(), S_OK);
  // The counts go up and down, so places left over from a wider format would show in a narrower
  // one. The 100 silent frames at the end outlast the delay of 64, so no noise is carried into the
  // next count.
  for (const UINT32 channels : {2, 3, 8, 4, 2}) {
    // It ends in silence, which is what the next round starts with.
    Signal in = Noise(size_t{2900} * channels, 1);
    in.resize(size_t{3000} * channels);
    Signal out = in;
    // Each half, 1500 whole frames, has a lock of its own. The noise delayed at the end of the
    // first half must come out at the start of the second.
    for (const size_t half : {0, 1}) {
      ASSERT_EQ(host.Lock(channels, 44100), S_OK);
      host.Process(std::span(out).subspan(half * in.size() / 2, in.size() / 2));
      ASSERT_EQ(host.Unlock(), S_OK);
    }
    // The shift is counted in interleaved samples: 64 frames of 8 channels are 512 samples, which
    // keeps each channel in its place.
    EXPECT_TRUE(out == Delayed(in, size_t{64} * channels)) << channels;
  }
}

}  // namespace
}  // namespace quorel::test
