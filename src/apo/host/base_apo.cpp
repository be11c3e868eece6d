/*
 * Negotiates formats and guards the locked state of an audio processing object. Negotiation and
 * locking share two steps: MakeMatch applies the registration flags, and ValidateDefaultAPOFormat
 * moves a format to the nearest one that can be processed. Negotiation offers the changed format,
 * while a lock refuses any that would have to change. A lock checks counts, pointers, formats and
 * overlap, caches the first input's format, and then asks the subclass. `baseLock` covers the
 * locked state and the cached format.
 */
#include "apo/host/base_apo.h"

#include <algorithm>
#include <mutex>
#include <tuple>

#include "apo/host/media_type.h"
#include "engine/engine_config.h"

namespace quorel {
namespace {

// A mask that named the old channels would be wrong for another number of them.
void SetChannels(UNCOMPRESSEDAUDIOFORMAT& format, DWORD channels, DWORD mask) {
  // With the count unchanged a format keeps its own mask, even if the given one differs.
  if (format.dwSamplesPerFrame == channels) return;
  format.dwSamplesPerFrame = channels;
  format.dwChannelMask = mask;
}

HRESULT ReadConnection(const APO_CONNECTION_DESCRIPTOR* connection,
                       UNCOMPRESSEDAUDIOFORMAT& format) {
  return connection ? ReadMediaType(connection->pFormat, format) : E_POINTER;
}

// A connection that has no buffer yet overlaps nothing.
bool Overlap(const APO_CONNECTION_DESCRIPTOR& a, const APO_CONNECTION_DESCRIPTOR& b,
             const UNCOMPRESSEDAUDIOFORMAT& format) {
  if (!a.pBuffer || !b.pBuffer) return false;
  // Ordered by address, so that the unsigned subtraction below cannot wrap. The tuples hold
  // references, so no descriptor is copied.
  const auto& [lower, upper] = a.pBuffer <= b.pBuffer ? std::tie(a, b) : std::tie(b, a);
  const UINT_PTR frameBytes = UINT_PTR{format.dwSamplesPerFrame} * format.dwBytesPerSampleContainer;
  // Only the length of the lower buffer matters. With 480 frames of stereo floats it is 3840
  // bytes: an upper buffer that starts 3840 bytes later is clear of it, one that starts 3839 later
  // is not.
  return upper.pBuffer - lower.pBuffer < lower.u32MaxFrameCount * frameBytes;
}

}  // namespace

HRESULT CBaseAudioProcessingObject::GetRegistrationProperties(APO_REG_PROPERTIES** result) {
  if (!result) return E_POINTER;
  *result = static_cast<APO_REG_PROPERTIES*>(CoTaskMemAlloc(sizeof properties));
  if (!*result) return E_OUTOFMEMORY;
  **result = properties;
  return S_OK;
}

HRESULT CBaseAudioProcessingObject::IsInputFormatSupported(IAudioMediaType* opposite,
                                                           IAudioMediaType* requested,
                                                           IAudioMediaType** supported) {
  if (!supported) return E_POINTER;
  *supported = nullptr;

  UNCOMPRESSEDAUDIOFORMAT wanted;
  HRESULT status = ReadMediaType(requested, wanted);
  if (FAILED(status)) return status;
  // Without an opposite format the request is matched against itself, which changes nothing.
  UNCOMPRESSEDAUDIOFORMAT other = wanted;
  if (opposite && FAILED(status = ReadMediaType(opposite, other))) return status;

  UNCOMPRESSEDAUDIOFORMAT nearest = wanted;
  MakeMatch(nearest, other);
  // Validation must run first, as it also turns `nearest` into the format offered below. S_OK
  // alone is not enough, because MakeMatch may already have changed the request: if rates must
  // match, a request for 44100 Hz opposite 48000 Hz yields a valid format that is not the one
  // wanted.
  if (ValidateDefaultAPOFormat(nearest) == S_OK && nearest == wanted) {
    // The caller gets the same object back, so it needs a reference of its own.
    requested->AddRef();
    *supported = requested;
    return S_OK;
  }
  status = CreateMediaType(nearest, supported);
  return FAILED(status) ? status : S_FALSE;
}

// The rules are the same in both directions.
HRESULT CBaseAudioProcessingObject::IsOutputFormatSupported(IAudioMediaType* opposite,
                                                            IAudioMediaType* requested,
                                                            IAudioMediaType** supported) {
  return IsInputFormatSupported(opposite, requested, supported);
}

HRESULT CBaseAudioProcessingObject::GetInputChannelCount(UINT32* count) {
  if (!count) return E_POINTER;
  const std::lock_guard lock(baseLock);
  // Read under the lock that Initialize holds when it sets the flag. The count survives an unlock,
  // which clears only `locked`.
  if (!initialised) return APOERR_NOT_INITIALIZED;
  *count = lockedFormat.dwSamplesPerFrame;
  return S_OK;
}

HRESULT CBaseAudioProcessingObject::LockForProcess(UINT32 inputCount,
                                                   APO_CONNECTION_DESCRIPTOR** inputs,
                                                   UINT32 outputCount,
                                                   APO_CONNECTION_DESCRIPTOR** outputs) {
  const std::lock_guard lock(baseLock);
  if (locked) return APOERR_APO_LOCKED;
  const APO_REG_PROPERTIES& p = properties;
  // Checked before the arrays are touched. CheckConnections reads the first input, so the
  // registered minimum must be at least 1.
  if (inputCount < p.u32MinInputConnections || inputCount > p.u32MaxInputConnections ||
      outputCount < p.u32MinOutputConnections || outputCount > p.u32MaxOutputConnections) {
    return APOERR_NUM_CONNECTIONS_INVALID;
  }
  if (!inputs || !outputs) return E_POINTER;

  HRESULT status = CheckConnections({inputs, inputCount}, {outputs, outputCount});
  if (FAILED(status)) return status;
  // The format is cached by now, so the subclass can use LockedFormat(). If it refuses, the object
  // stays unlocked.
  status = ValidateAndCacheConnectionInfo(inputCount, inputs, outputCount, outputs);
  locked = SUCCEEDED(status);
  return status;
}

HRESULT CBaseAudioProcessingObject::UnlockForProcess() {
  const std::lock_guard lock(baseLock);
  // Clears the flag and learns its old value in one step.
  return std::exchange(locked, false) ? S_OK : APOERR_ALREADY_UNLOCKED;
}

HRESULT CBaseAudioProcessingObject::ValidateDefaultAPOFormat(UNCOMPRESSEDAUDIOFORMAT& format) {
  const UNCOMPRESSEDAUDIOFORMAT given = format;
  // In this order a rate that is not a number becomes the lowest.
  const float rate =
      std::min<float>(std::max<float>(kMinSampleRate, given.fFramesPerSecond), kMaxSampleRate);
  // Builds the format afresh, so any other sample type or size is replaced by float.
  format = FloatFormat(given.dwSamplesPerFrame, rate, given.dwChannelMask);
  // No channels become 1, and too many become kMaxChannels; in both cases the mask is dropped. A
  // count within range keeps its mask.
  SetChannels(format, std::clamp<DWORD>(given.dwSamplesPerFrame, 1, kMaxChannels), 0);
  return format == given ? S_OK : S_FALSE;
}

bool CBaseAudioProcessingObject::Matches(const UNCOMPRESSEDAUDIOFORMAT& a,
                                         const UNCOMPRESSEDAUDIOFORMAT& b) const {
  // Two formats match if fitting one to the other changes nothing. Fields that no flag covers may
  // differ.
  UNCOMPRESSEDAUDIOFORMAT matched = a;
  MakeMatch(matched, b);
  return matched == a;
}

// Takes from `opposite` whatever the registration flags say must be the same on both sides.
void CBaseAudioProcessingObject::MakeMatch(UNCOMPRESSEDAUDIOFORMAT& format,
                                           const UNCOMPRESSEDAUDIOFORMAT& opposite) const {
  if (properties.Flags & APO_FLAG_SAMPLESPERFRAME_MUST_MATCH) {
    // The mask comes along only with a new count, so two stereo formats with different masks still
    // match.
    SetChannels(format, opposite.dwSamplesPerFrame, opposite.dwChannelMask);
  }
  if (properties.Flags & APO_FLAG_FRAMESPERSECOND_MUST_MATCH) {
    format.fFramesPerSecond = opposite.fFramesPerSecond;
  }
  if (properties.Flags & APO_FLAG_BITSPERSAMPLE_MUST_MATCH) {
    format.dwBytesPerSampleContainer = opposite.dwBytesPerSampleContainer;
    format.dwValidBitsPerSample = opposite.dwValidBitsPerSample;
  }
}

HRESULT CBaseAudioProcessingObject::CheckFormats(Connections connections,
                                                 const UNCOMPRESSEDAUDIOFORMAT& first) {
  for (const APO_CONNECTION_DESCRIPTOR* connection : connections) {
    UNCOMPRESSEDAUDIOFORMAT format;
    const HRESULT status = ReadConnection(connection, format);
    if (FAILED(status)) return status;
    // S_FALSE means that the format had to be changed. A lock has no way to offer the changed one,
    // so it fails.
    if (ValidateDefaultAPOFormat(format) != S_OK) return APOERR_FORMAT_NOT_SUPPORTED;
    if (!Matches(format, first)) return APOERR_INVALID_CONNECTION_FORMAT;
  }
  return S_OK;
}

// Caches the format if all is well.
HRESULT CBaseAudioProcessingObject::CheckConnections(Connections inputs, Connections outputs) {
  UNCOMPRESSEDAUDIOFORMAT first;
  HRESULT status = ReadConnection(inputs.front(), first);
  // The first input is checked along with the rest, as so far it has only been read. Each step
  // runs only if the one before succeeded, so the first failure is the one reported.
  if (SUCCEEDED(status)) status = CheckFormats(inputs, first);
  if (SUCCEEDED(status)) status = CheckFormats(outputs, first);
  if (FAILED(status)) return status;

  const bool inPlaceAllowed = properties.Flags & APO_FLAG_INPLACE;
  // Null descriptors were turned away by CheckFormats, so both pointers can be followed here.
  for (const APO_CONNECTION_DESCRIPTOR* input : inputs) {
    for (const APO_CONNECTION_DESCRIPTOR* output : outputs) {
      if (!inPlaceAllowed && Overlap(*input, *output, first)) return APOERR_BUFFERS_OVERLAP;
    }
  }
  // Stored last, so a lock that fails a check above leaves the earlier format in place.
  lockedFormat = first;
  return S_OK;
}

}  // namespace quorel
