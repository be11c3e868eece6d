// The DLL and the stand-in host share their declarations, and would agree on any mistake in them.
// Here the slots and identifiers are spelt out again, as Windows has them.
#include <bit>

#include "dll.h"

namespace quorel::test {
namespace {

// In GCC's ABI a pointer to a virtual method starts with its offset in the table, plus one.
template <class Method>
size_t SlotOf(Method method) {
  return (std::bit_cast<std::array<size_t, 2>>(method)[0] - 1) / sizeof(void*);
}

// After the three of IUnknown.
template <class... Methods>
void ExpectSlotOrder(const char* name, Methods... methods) {
  size_t slot = 3;
  for (const size_t actual : {SlotOf(methods)...}) EXPECT_EQ(actual, slot++) << name;
}

TEST(HostContract, MethodsAreInTheirSlots) {
  using Apo = IAudioProcessingObject;
  ExpectSlotOrder("APO", &Apo::Reset, &Apo::GetLatency, &Apo::GetRegistrationProperties,
                  &Apo::Initialize, &Apo::IsInputFormatSupported, &Apo::IsOutputFormatSupported,
                  &Apo::GetInputChannelCount);
  using RealTime = IAudioProcessingObjectRT;
  ExpectSlotOrder("real time", &RealTime::APOProcess, &RealTime::CalcInputFrames,
                  &RealTime::CalcOutputFrames);
  using Configuration = IAudioProcessingObjectConfiguration;
  ExpectSlotOrder("configuration", &Configuration::LockForProcess,
                  &Configuration::UnlockForProcess);
  ExpectSlotOrder("system effects", &IAudioSystemEffects2::GetEffectsList);
  using Type = IAudioMediaType;
  ExpectSlotOrder("media type", &Type::IsCompressedFormat, &Type::IsEqual, &Type::GetAudioFormat,
                  &Type::GetUncompressedAudioFormat);
}

TEST(HostContract, IdentifiersAreThoseOfWindows) {
  const std::pair<GUID, const wchar_t*> identifiers[] = {
      {IID_IAudioProcessingObject, L"{FD7F2B29-24D0-4B5C-B177-592C39F9CA10}"},
      {IID_IAudioProcessingObjectRT, L"{9E1D6A6D-DDBC-4E95-A4C7-AD64BA37846C}"},
      {IID_IAudioProcessingObjectConfiguration, L"{0E5ED805-ABA6-49C3-8F9A-2B8C889C4FA8}"},
      {IID_IAudioSystemEffects, L"{5FA00F27-ADD6-499A-8A9D-6B98521FA75B}"},
      {IID_IAudioSystemEffects2, L"{BAFE99D2-7436-44CE-9E0E-4D89AFBFFF56}"},
      {IID_IAudioMediaType, L"{4E997F73-B71F-4798-873B-ED7DFCF15B4D}"},
      {IID_IMMNotificationClient, L"{7991EEC9-7E89-4D85-8390-6C703CEC60C0}"},
      {AUDIO_SIGNALPROCESSINGMODE_DEFAULT, L"{C18E2F7E-933D-4965-B7D1-1EEF228D2AF3}"},
      {AUDIO_SIGNALPROCESSINGMODE_RAW, L"{9E90EA20-B493-4FD1-A1A8-7E1361A956CF}"},
      {kFloatSubtype, L"{00000003-0000-0010-8000-00AA00389B71}"},
  };
  for (const auto& [guid, text] : identifiers) EXPECT_EQ(GuidText(guid), text);
}

}  // namespace
}  // namespace quorel::test
