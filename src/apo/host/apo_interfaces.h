// The binary contract with the Windows audio engine, as far as MinGW-w64 does not declare it.
//
// Identifiers, the order of methods and the layouts are all fixed by Windows. Our test host shares
// these declarations and would agree with any mistake in them, so the layouts are pinned below, and
// the slots and identifiers in tests/apo/contract_test.cpp.
#pragma once

#include <windows.h>
// The others need windows.h first.
#include <audioapotypes.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <propsys.h>

#include <cstddef>

#include "apo/host/guid.h"

namespace quorel {

// The top bit of 0x887D0000 is set, so FAILED holds for each of these codes. The code must fit in
// the low 16 bits: ApoError(0x3) is 0x887D0003.
constexpr HRESULT ApoError(unsigned code) { return static_cast<HRESULT>(0x887D0000 | code); }

inline constexpr HRESULT APOERR_ALREADY_INITIALIZED = ApoError(0x1);
inline constexpr HRESULT APOERR_NOT_INITIALIZED = ApoError(0x2);
inline constexpr HRESULT APOERR_FORMAT_NOT_SUPPORTED = ApoError(0x3);
// Given only to an object that is not registered with APO_FLAG_INPLACE.
inline constexpr HRESULT APOERR_BUFFERS_OVERLAP = ApoError(0x5);
// The answer to an unlock without a lock, such as a second unlock in a row.
inline constexpr HRESULT APOERR_ALREADY_UNLOCKED = ApoError(0x6);
// The number of inputs or outputs lies outside the limits in APO_REG_PROPERTIES.
inline constexpr HRESULT APOERR_NUM_CONNECTIONS_INVALID = ApoError(0x7);
inline constexpr HRESULT APOERR_INVALID_CONNECTION_FORMAT = ApoError(0x9);
inline constexpr HRESULT APOERR_APO_LOCKED = ApoError(0xA);

// Defined in system_guids.cpp.
extern const GUID AUDIO_SIGNALPROCESSINGMODE_DEFAULT;
extern const GUID AUDIO_SIGNALPROCESSINGMODE_RAW;

// ---- Formats ----

struct UNCOMPRESSEDAUDIOFORMAT {
  // Compares member by member, so formats that differ only in the channel mask are unequal. A rate
  // that is not a number makes a format unequal even to itself.
  bool operator==(const UNCOMPRESSEDAUDIOFORMAT&) const = default;

  GUID guidFormatType;
  DWORD dwSamplesPerFrame;  // The channel count.
  // Counts bytes, while the next field counts bits: 24-bit samples kept in 32-bit slots have 4
  // here and 24 there.
  DWORD dwBytesPerSampleContainer;
  DWORD dwValidBitsPerSample;
  FLOAT fFramesPerSecond;
  // One bit for each speaker position; 0 names none.
  DWORD dwChannelMask;
};
// The GUID's 16 bytes and five fields of 4, with no padding.
static_assert(sizeof(UNCOMPRESSEDAUDIOFORMAT) == 36);
static_assert(offsetof(UNCOMPRESSEDAUDIOFORMAT, dwSamplesPerFrame) == 16);
static_assert(offsetof(UNCOMPRESSEDAUDIOFORMAT, fFramesPerSecond) == 28);

// The flags that IsEqual reports.
inline constexpr DWORD kSameFormatType = 2;
// Each flag is a bit of its own, so they combine: all three together are 14.
inline constexpr DWORD kSameFormatData = 4;
inline constexpr DWORD kSameUserData = 8;

inline constexpr IID IID_IAudioMediaType = MakeGuid("4E997F73-B71F-4798-873B-ED7DFCF15B4D");
// The interfaces here have no virtual destructor, as it would add entries to a method table whose
// order is fixed. Objects go away through Release. No calling convention is written either: the
// layouts pinned below fit only 64-bit Windows, where STDMETHODCALLTYPE makes no difference.
struct IAudioMediaType : IUnknown {
  virtual HRESULT IsCompressedFormat(BOOL* compressed) = 0;
  virtual HRESULT IsEqual(IAudioMediaType* other, DWORD* flags) = 0;
  // The result belongs to the media type object, so the caller must not free it.
  virtual const WAVEFORMATEX* GetAudioFormat() = 0;
  virtual HRESULT GetUncompressedAudioFormat(UNCOMPRESSEDAUDIOFORMAT* format) = 0;
};

// ---- Connections ----

enum APO_CONNECTION_BUFFER_TYPE : UINT32 {
  APO_CONNECTION_BUFFER_TYPE_ALLOCATED = 0,
  APO_CONNECTION_BUFFER_TYPE_EXTERNAL = 1,
  APO_CONNECTION_BUFFER_TYPE_DEPENDANT = 2,
};

// Type and u32MaxFrameCount are each followed by 4 bytes of padding, since an 8-byte field comes
// next. Another 4 at the end bring the size from 36 to 40.
struct APO_CONNECTION_DESCRIPTOR {
  APO_CONNECTION_BUFFER_TYPE Type;
  // An address held as an integer. It is 0 while the connection has no buffer, and the overlap
  // check relies on that.
  UINT_PTR pBuffer;
  // In frames, not bytes. The size in bytes also depends on the channels and the sample container.
  UINT32 u32MaxFrameCount;
  IAudioMediaType* pFormat;
  UINT32 u32Signature;
};
static_assert(sizeof(APO_CONNECTION_DESCRIPTOR) == 40);
static_assert(offsetof(APO_CONNECTION_DESCRIPTOR, pBuffer) == 8);
static_assert(offsetof(APO_CONNECTION_DESCRIPTOR, u32MaxFrameCount) == 16);
static_assert(offsetof(APO_CONNECTION_DESCRIPTOR, pFormat) == 24);
// This type comes from the platform's header, so the check pins that declaration rather than one
// of ours.
static_assert(sizeof(APO_CONNECTION_PROPERTY) == 24);

// ---- Initialisation data. Only the size tells the two kinds apart. ----

struct APOInitBaseStruct {
  // The size of the whole block that starts with this struct: 56 for APOInitSystemEffects and 88
  // for APOInitSystemEffects2.
  UINT32 cbSize;
  CLSID clsid;
};
// At 20 bytes it ends off an 8-byte boundary, so the first pointer after it sits at offset 24.
static_assert(sizeof(APOInitBaseStruct) == 20);

struct APOInitSystemEffects {
  APOInitBaseStruct APOInit;
  IPropertyStore* pAPOEndpointProperties;
  IPropertyStore* pAPOSystemEffectsProperties;
  void* pReserved;
  IMMDeviceCollection* pDeviceCollection;
};
static_assert(sizeof(APOInitSystemEffects) == 56);
static_assert(offsetof(APOInitSystemEffects, pAPOSystemEffectsProperties) == 32);

// Repeats the fields of APOInitSystemEffects in the same order, so the two agree over their first
// 56 bytes. New fields may only follow those.
struct APOInitSystemEffects2 {
  APOInitBaseStruct APOInit;
  IPropertyStore* pAPOEndpointProperties;
  IPropertyStore* pAPOSystemEffectsProperties;
  void* pReserved;
  IMMDeviceCollection* pDeviceCollection;
  UINT nSoftwareIoDeviceInCollection;
  UINT nSoftwareIoConnectorIndex;
  GUID AudioProcessingMode;
  BOOL InitializeForDiscoveryOnly;
};
static_assert(sizeof(APOInitSystemEffects2) == 88);
static_assert(offsetof(APOInitSystemEffects2, pAPOSystemEffectsProperties) == 32);
static_assert(offsetof(APOInitSystemEffects2, pDeviceCollection) == 48);
static_assert(offsetof(APOInitSystemEffects2, AudioProcessingMode) == 64);

// ---- Registration ----

enum APO_FLAG : UINT32 {
  // Read when connections are locked, to decide whether input and output buffers may overlap. The
  // other three flags decide which parts of a format must agree on both sides.
  APO_FLAG_INPLACE = 1,
  APO_FLAG_SAMPLESPERFRAME_MUST_MATCH = 2,
  APO_FLAG_FRAMESPERSECOND_MUST_MATCH = 4,
  APO_FLAG_BITSPERSAMPLE_MUST_MATCH = 8,
};

struct APO_REG_PROPERTIES {
  CLSID clsid;
  UINT32 Flags;  // APO_FLAG
  // The 256 characters include the terminator, and registration refuses a text without one.
  WCHAR szFriendlyName[256];
  WCHAR szCopyrightInfo[256];
  UINT32 u32MajorVersion;
  UINT32 u32MinorVersion;
  UINT32 u32MinInputConnections;
  UINT32 u32MaxInputConnections;
  UINT32 u32MinOutputConnections;
  UINT32 u32MaxOutputConnections;
  UINT32 u32MaxInstances;
  UINT32 u32NumAPOInterfaces;
  IID iidAPOInterfaceList[1];  // Windows allows a longer list; our classes have one each.
};
// Two texts of 512 bytes after offset 20 end at 1044. Eight 4-byte numbers then lead to 1076, and
// one IID of 16 bytes ends at 1092.
static_assert(sizeof(APO_REG_PROPERTIES) == 1092);
static_assert(offsetof(APO_REG_PROPERTIES, szFriendlyName) == 20);
static_assert(offsetof(APO_REG_PROPERTIES, u32MajorVersion) == 1044);
static_assert(offsetof(APO_REG_PROPERTIES, iidAPOInterfaceList) == 1076);

// ---- The interfaces of an audio processing object ----

inline constexpr IID IID_IAudioProcessingObject = MakeGuid("FD7F2B29-24D0-4B5C-B177-592C39F9CA10");
struct IAudioProcessingObject : IUnknown {
  virtual HRESULT Reset() = 0;
  virtual HRESULT GetLatency(HNSTIME* latency) = 0;
  virtual HRESULT GetRegistrationProperties(APO_REG_PROPERTIES** properties) = 0;
  virtual HRESULT Initialize(UINT32 size, BYTE* data) = 0;
  virtual HRESULT IsInputFormatSupported(IAudioMediaType* opposite, IAudioMediaType* requested,
                                         IAudioMediaType** supported) = 0;
  virtual HRESULT IsOutputFormatSupported(IAudioMediaType* opposite, IAudioMediaType* requested,
                                          IAudioMediaType** supported) = 0;
  virtual HRESULT GetInputChannelCount(UINT32* count) = 0;
};

inline constexpr IID IID_IAudioProcessingObjectRT =
    MakeGuid("9E1D6A6D-DDBC-4E95-A4C7-AD64BA37846C");
struct IAudioProcessingObjectRT : IUnknown {
  // Returns nothing, so an implementation has no way to report a failure from here.
  virtual void APOProcess(UINT32 inputCount, APO_CONNECTION_PROPERTY** inputs, UINT32 outputCount,
                          APO_CONNECTION_PROPERTY** outputs) = 0;
  virtual UINT32 CalcInputFrames(UINT32 outputFrames) = 0;
  virtual UINT32 CalcOutputFrames(UINT32 inputFrames) = 0;
};

inline constexpr IID IID_IAudioProcessingObjectConfiguration =
    MakeGuid("0E5ED805-ABA6-49C3-8F9A-2B8C889C4FA8");
struct IAudioProcessingObjectConfiguration : IUnknown {
  virtual HRESULT LockForProcess(UINT32 inputCount, APO_CONNECTION_DESCRIPTOR** inputs,
                                 UINT32 outputCount, APO_CONNECTION_DESCRIPTOR** outputs) = 0;
  virtual HRESULT UnlockForProcess() = 0;
};

inline constexpr IID IID_IAudioSystemEffects = MakeGuid("5FA00F27-ADD6-499A-8A9D-6B98521FA75B");
// Adds no methods of its own. A caller learns something only from whether QueryInterface finds it.
struct IAudioSystemEffects : IUnknown {};

inline constexpr IID IID_IAudioSystemEffects2 = MakeGuid("BAFE99D2-7436-44CE-9E0E-4D89AFBFFF56");
// Derives from the older interface, so one method table serves both, with GetEffectsList right
// after the three methods of IUnknown.
struct IAudioSystemEffects2 : IAudioSystemEffects {
  virtual HRESULT GetEffectsList(GUID** effects, UINT* count, HANDLE event) = 0;
};

}  // namespace quorel
