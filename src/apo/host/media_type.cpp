#include "apo/host/media_type.h"

#include <array>

#include "apo/host/com_object.h"

namespace quorel {
namespace {

WAVEFORMATEXTENSIBLE WaveFormatOf(const UNCOMPRESSEDAUDIOFORMAT& format) {
  WAVEFORMATEXTENSIBLE wave{};
  WAVEFORMATEX& basic = wave.Format;
  basic.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  basic.nChannels = static_cast<WORD>(format.dwSamplesPerFrame);
  basic.nSamplesPerSec = static_cast<DWORD>(format.fFramesPerSecond);
  basic.nBlockAlign = static_cast<WORD>(basic.nChannels * format.dwBytesPerSampleContainer);
  basic.nAvgBytesPerSec = basic.nSamplesPerSec * basic.nBlockAlign;
  basic.wBitsPerSample = static_cast<WORD>(8 * format.dwBytesPerSampleContainer);
  basic.cbSize = sizeof wave - sizeof basic;
  wave.Samples.wValidBitsPerSample = static_cast<WORD>(format.dwValidBitsPerSample);
  wave.dwChannelMask = format.dwChannelMask;
  wave.SubFormat = format.guidFormatType;
  return wave;
}

// The host may keep one after it has released the APO, so it holds the module like any object.
class MediaType : public CComObjectRootEx<CComMultiThreadModel>, public IAudioMediaType {
 public:
  explicit MediaType(const UNCOMPRESSEDAUDIOFORMAT& format)
      : format(format), wave(WaveFormatOf(format)) {}

  static constexpr auto InterfaceMap() {
    return std::array{MapInterface<MediaType, IAudioMediaType>(IID_IAudioMediaType)};
  }

  HRESULT IsCompressedFormat(BOOL* compressed) override {
    if (!compressed) return E_POINTER;
    *compressed = FALSE;
    return S_OK;
  }

  // S_OK if the two are the same in every respect, otherwise S_FALSE.
  HRESULT IsEqual(IAudioMediaType* other, DWORD* flags) override {
    if (!other || !flags) return E_POINTER;
    *flags = 0;
    UNCOMPRESSEDAUDIOFORMAT theirs;
    if (FAILED(ReadMediaType(other, theirs))) return S_FALSE;

    *flags = kSameUserData;  // An uncompressed format has none.
    if (theirs.guidFormatType == format.guidFormatType) *flags |= kSameFormatType;
    if (theirs == format) *flags |= kSameFormatData;
    return theirs == format ? S_OK : S_FALSE;
  }

  const WAVEFORMATEX* GetAudioFormat() override { return &wave.Format; }

  HRESULT GetUncompressedAudioFormat(UNCOMPRESSEDAUDIOFORMAT* result) override {
    if (!result) return E_POINTER;
    *result = format;
    return S_OK;
  }

 private:
  const UNCOMPRESSEDAUDIOFORMAT format;
  const WAVEFORMATEXTENSIBLE wave;
};

}  // namespace

HRESULT CreateMediaType(const UNCOMPRESSEDAUDIOFORMAT& format, IAudioMediaType** result) {
  return CreateAndQuery<CComObject<MediaType>>(IID_IAudioMediaType,
                                               reinterpret_cast<void**>(result), format);
}

HRESULT ReadMediaType(IAudioMediaType* type, UNCOMPRESSEDAUDIOFORMAT& format) {
  if (!type) return E_POINTER;
  format = {};
  BOOL compressed = FALSE;
  const HRESULT status = type->IsCompressedFormat(&compressed);
  if (FAILED(status)) return status;
  return compressed ? APOERR_FORMAT_NOT_SUPPORTED : type->GetUncompressedAudioFormat(&format);
}

}  // namespace quorel
