// Initialisation, format negotiation and locking.
#include "dll.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

using Format = UNCOMPRESSEDAUDIOFORMAT;

constexpr Format kStereo = FloatFormat(2, 48000, 3);
// Differs from kStereo only in its samples, 16-bit PCM in 2 bytes, so kStereo is the nearest
// format that the APO can offer for it.
constexpr Format kIntegerStereo{
    MakeGuid("00000001-0000-0010-8000-00AA00389B71"), 2, 2, 16, 48000, 3};

// A host's own media type, which can also misbehave.
struct HostFormat : Counted<IAudioMediaType> {
  explicit HostFormat(const Format& format, bool compressed = false, HRESULT reading = S_OK)
      : format(format), compressed(compressed), reading(reading) {}
  // Catches a reference that the APO took and never gave back. Pointers that may hold this object
  // must therefore be declared after it, so that they are released first.
  ~HostFormat() { EXPECT_EQ(references, 0); }

  HRESULT IsCompressedFormat(BOOL* result) override { return *result = compressed, S_OK; }
  // With this unimplemented and GetAudioFormat returning null, the APO can learn the format only
  // from GetUncompressedAudioFormat.
  HRESULT IsEqual(IAudioMediaType*, DWORD*) override { return E_NOTIMPL; }
  const WAVEFORMATEX* GetAudioFormat() override { return nullptr; }
  // The format is written even when `reading` is a failure, so a caller that ignores the result
  // would go on with plausible data and be noticed.
  HRESULT GetUncompressedAudioFormat(Format* result) override { return *result = format, reading; }

  Format format;
  bool compressed;
  HRESULT reading;
};

constexpr auto kFormatQueries = {&IAudioProcessingObject::IsInputFormatSupported,
                                 &IAudioProcessingObject::IsOutputFormatSupported};

// The buffers hold 100 frames; nothing reads them.
HRESULT Lock(const ApoHost& host, IAudioMediaType* in, IAudioMediaType* out, int outOffset = 800,
             UINT32 inCount = 1, UINT32 outCount = 1) {
  constexpr UINT_PTR kAddress = 0x10000;
  APO_CONNECTION_DESCRIPTOR input{APO_CONNECTION_BUFFER_TYPE_EXTERNAL, kAddress, 100, in, 0};
  // The offset is in bytes. 100 stereo float frames take 100 * 2 * 4 = 800, so by default the
  // output starts exactly where the input ends.
  APO_CONNECTION_DESCRIPTOR output{input.Type, kAddress + outOffset, 100, out, 0};
  // Two entries each, so that a count of 2 still finds valid descriptors.
  APO_CONNECTION_DESCRIPTOR *inputs[] = {&input, &input}, *outputs[] = {&output, &output};
  return host.configuration->LockForProcess(inCount, inputs, outCount, outputs);
}

TEST_P(EitherApo, InitializeTakesEitherRecordOnce) {
  APOInitSystemEffects2 init{};
  const auto initialize = [&](UINT32 size) {
    return host.apo->Initialize(size, reinterpret_cast<BYTE*>(&init));
  };
  UINT32 channels = 0;
  EXPECT_EQ(host.apo->Initialize(56, nullptr), E_INVALIDARG);
  // 56 bytes is the shorter record and 88 the longer one; 60 lies between them and matches
  // neither.
  for (const UINT32 size : {0, 60, 88})
    EXPECT_EQ(initialize(size), E_INVALIDARG);  // 88: no devices.
  EXPECT_EQ(host.apo->GetInputChannelCount(&channels), HRESULT(0x887D0002));

  EXPECT_EQ(initialize(56), S_OK);
  EXPECT_EQ(host.Initialize(AUDIO_SIGNALPROCESSINGMODE_RAW), HRESULT(0x887D0001));
  ASSERT_EQ(host.Lock(6, 44100), S_OK);
  EXPECT_EQ(host.apo->GetInputChannelCount(&channels), S_OK);
  EXPECT_EQ(channels, 6);

  std::vector<float> samples(6, 1);
  host.Process(samples);
  EXPECT_EQ(samples[0], 0);  // Delayed, so the refused call did not make it RAW.
}

TEST_P(EitherApo, AnswersItsSmallQuestions) {
  HNSTIME latency = 1;
  EXPECT_EQ(host.apo->GetLatency(&latency), S_OK);
  EXPECT_EQ(latency, 0);
  EXPECT_EQ(host.apo->Reset(), S_OK);
  EXPECT_EQ(host.realTime->CalcInputFrames(441) + host.realTime->CalcOutputFrames(480), 921);

  GUID placeholder, *effects = &placeholder;
  UINT count = 7;
  // The handle is the address of a local variable, not an event. The call must fail without
  // touching the count, which stays 7.
  EXPECT_EQ(host.systemEffects->GetEffectsList(&effects, &count, HANDLE{&placeholder}), E_HANDLE);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(host.systemEffects->GetEffectsList(&effects, &count, nullptr), S_OK);
  EXPECT_TRUE(effects == nullptr && count == 0);

  for (const HRESULT result :
       {host.apo->GetLatency(nullptr), host.apo->GetRegistrationProperties(nullptr),
        host.apo->GetInputChannelCount(nullptr),
        host.systemEffects->GetEffectsList(nullptr, &count, nullptr),
        host.systemEffects->GetEffectsList(&effects, nullptr, nullptr)}) {
    EXPECT_EQ(result, E_POINTER);
  }
}

TEST_P(EitherApo, AcceptsMatchingFloatAndOtherwiseOffersTheNearest) {
  // Without an opposite format, null is passed and only the limits apply: 1 to 4096 channels and
  // 10 to 384000 Hz, with NAN going to the lower end. A float opposite decides channels and rate,
  // and a channel mask of 0 in it still matches. An integer opposite turns even a good request
  // into S_FALSE.
  const struct {
    std::optional<Format> opposite;
    Format requested, answer;
    HRESULT result;
  } cases[] = {
      {{}, FloatFormat(1, 10), FloatFormat(1, 10), S_OK},
      {{}, FloatFormat(4096, 384000), FloatFormat(4096, 384000), S_OK},
      {FloatFormat(2, 48000, 0), kStereo, kStereo, S_OK},
      {{}, kIntegerStereo, kStereo, S_FALSE},
      {{}, FloatFormat(0, 9), FloatFormat(1, 10), S_FALSE},
      {{}, FloatFormat(4097, 384001), FloatFormat(4096, 384000), S_FALSE},
      {{}, FloatFormat(2, NAN), FloatFormat(2, 10), S_FALSE},
      {FloatFormat(6, 44100, 0x3F), kStereo, FloatFormat(6, 44100, 0x3F), S_FALSE},
      {kIntegerStereo, kStereo, kStereo, S_FALSE},
  };
  for (const auto query : kFormatQueries) {
    for (const auto& c : cases) {
      SCOPED_TRACE(&c - cases);
      HostFormat opposite(c.opposite.value_or(kStereo)), requested(c.requested);
      // Declared after the two formats, so whatever it holds is released before their destructors
      // check the references.
      CComPtr<IAudioMediaType> supported;
      EXPECT_EQ(
          (*host.apo.*query)(c.opposite ? &opposite : nullptr, &requested, supported.Receive()),
          c.result);
      Format answer;
      EXPECT_EQ(ReadMediaType(supported, answer), S_OK);
      EXPECT_TRUE(answer == c.answer);
    }
  }
}

TEST_P(EitherApo, OffersACompleteMediaType) {
  HostFormat integer(kIntegerStereo), same(kStereo);
  CComPtr<IAudioMediaType> offered;
  ASSERT_EQ(host.apo->IsInputFormatSupported(nullptr, &integer, offered.Receive()), S_FALSE);

  // A frame is 2 * 4 = 8 bytes and a second 48000 * 8 = 384000. The 22 is the size of what follows
  // the basic WAVEFORMATEX, 40 - 18 bytes.
  const WAVEFORMATEXTENSIBLE expected{
      {WAVE_FORMAT_EXTENSIBLE, 2, 48000, 384000, 8, 32, 22}, {32}, 3, kFloatSubtype};
  EXPECT_EQ(std::memcmp(offered->GetAudioFormat(), &expected, sizeof expected), 0);
  DWORD flags = 0;
  EXPECT_EQ(offered->IsEqual(&same, &flags), S_OK);
  EXPECT_EQ(flags, 2 | 4 | 8);
  // `flags` still holds 14 from the call before, so bits 2 and 4 are clear only if this call
  // writes it afresh.
  EXPECT_EQ(offered->IsEqual(&integer, &flags), S_FALSE);
  EXPECT_EQ(flags & (2 | 4), 0);
}

TEST_P(EitherApo, RefusesFormatsThatItCannotRead) {
  HostFormat good(kStereo), compressed(kStereo, true), unreadable(kStereo, false, E_FAIL);
  const std::pair<IAudioMediaType*, HRESULT> cases[] = {
      {nullptr, E_POINTER}, {&compressed, HRESULT(0x887D0003)}, {&unreadable, E_FAIL}};
  // The host is never initialised in this test, so a bad format must be reported without that.
  for (const auto& [bad, error] : cases) {
    EXPECT_EQ(Lock(host, bad, &good), error);
    EXPECT_EQ(Lock(host, &good, bad), error);
    for (const auto query : kFormatQueries) {
      // Starts non-null to prove that a failing query clears it. It is a plain pointer and owns no
      // reference.
      IAudioMediaType* supported = &good;
      EXPECT_EQ((*host.apo.*query)(&good, bad, &supported), error);
      // A null opposite format is legal and means no constraint, so only the requested one may not
      // be null.
      if (bad) {
        EXPECT_EQ((*host.apo.*query)(bad, &good, &supported), error);
      }
      EXPECT_EQ(supported, nullptr);
      EXPECT_EQ((*host.apo.*query)(&good, &good, nullptr), E_POINTER);
    }
  }
  APO_CONNECTION_DESCRIPTOR* none = nullptr;
  EXPECT_EQ(host.configuration->LockForProcess(1, nullptr, 1, nullptr), E_POINTER);
  EXPECT_EQ(host.configuration->LockForProcess(1, &none, 1, &none), E_POINTER);
}

TEST_P(EitherApo, LocksOnlyOnceAndOnlySoundConnections) {
  ASSERT_EQ(host.Initialize(), S_OK);
  HostFormat stereo(kStereo), integer(kIntegerStereo);
  HostFormat mono(FloatFormat(1, 48000)), slower(FloatFormat(2, 44100));
  // A braced list is evaluated from left to right, so building the array makes the calls in this
  // order, and each row relies on the state left by those before. An offset of 796 or -796
  // overlaps the 800-byte buffers by one float and is refused; -800 puts the output just below the
  // input and is accepted. The first Unlock fails because no refused lock took hold.
  const std::pair<HRESULT, unsigned> steps[] = {
      {Lock(host, &stereo, &stereo, 800, 0, 1), 0x887D0007},
      {Lock(host, &stereo, &stereo, 800, 1, 2), 0x887D0007},
      {Lock(host, &integer, &integer), 0x887D0003},
      {Lock(host, &stereo, &mono), 0x887D0009},
      {Lock(host, &stereo, &slower), 0x887D0009},
      {Lock(host, &stereo, &stereo, 0), 0x887D0005},
      {Lock(host, &stereo, &stereo, 796), 0x887D0005},
      {Lock(host, &stereo, &stereo, -796), 0x887D0005},
      {host.Unlock(), 0x887D0006},
      {Lock(host, &stereo, &stereo, -800), S_OK},
      {Lock(host, &stereo, &stereo), 0x887D000A},
      {host.Unlock(), S_OK},
      {host.Unlock(), 0x887D0006},
  };
  for (const auto& step : steps) EXPECT_EQ(step.first, HRESULT(step.second)) << &step - steps;
}

TEST_P(EitherApo, ARefusedSecondLockLeavesTheStreamAlone) {
  // A second object of the same class gets the same noise but no refused call, and so supplies the
  // expected output.
  ApoHost undisturbed;
  ASSERT_EQ(undisturbed.Create(GetParam().clsid), S_OK);
  Signal expected = Noise(9000, 1), played = expected;
  for (ApoHost* each : {&host, &undisturbed}) {
    ASSERT_EQ(each->Initialize(), S_OK);
    ASSERT_EQ(each->Lock(3, 44100), S_OK);
  }
  undisturbed.Process(expected);

  // 1000 frames of three channels, so the refused stereo lock falls in the middle of the stream.
  // Had it cleared any history or changed the channel count, the remaining 2000 frames would
  // differ.
  host.Process(std::span(played).first(3000));
  HostFormat stereo(kStereo);
  EXPECT_EQ(Lock(host, &stereo, &stereo), HRESULT(0x887D000A));
  host.Process(std::span(played).subspan(3000));
  EXPECT_TRUE(played == expected);
}

}  // namespace
}  // namespace quorel::test
