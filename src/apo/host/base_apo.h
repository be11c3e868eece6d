// What any audio processing object owes the audio engine: its registration properties, format
// negotiation, and the checks on the connections that it is locked with.
#pragma once

#include <span>

#include "apo/host/apo_interfaces.h"
#include "apo/host/guards.h"

namespace quorel {

class CBaseAudioProcessingObject : public IAudioProcessingObject,
                                   public IAudioProcessingObjectRT,
                                   public IAudioProcessingObjectConfiguration {
 public:
  HRESULT Reset() override { return S_OK; }

  // A copy, which the caller frees with CoTaskMemFree.
  HRESULT GetRegistrationProperties(APO_REG_PROPERTIES** result) override;

  // S_OK with the requested format, or S_FALSE with the nearest one that would do. Either way the
  // caller gets a reference. `opposite` may be null.
  HRESULT IsInputFormatSupported(IAudioMediaType* opposite, IAudioMediaType* requested,
                                 IAudioMediaType** supported) override;
  HRESULT IsOutputFormatSupported(IAudioMediaType* opposite, IAudioMediaType* requested,
                                  IAudioMediaType** supported) override;

  // 0 until the first lock.
  HRESULT GetInputChannelCount(UINT32* count) override;

  UINT32 CalcInputFrames(UINT32 outputFrames) override { return outputFrames; }
  UINT32 CalcOutputFrames(UINT32 inputFrames) override { return inputFrames; }

  // A format that the object cannot process gives APOERR_FORMAT_NOT_SUPPORTED; formats that are
  // good but do not match give APOERR_INVALID_CONNECTION_FORMAT.
  HRESULT LockForProcess(UINT32 inputCount, APO_CONNECTION_DESCRIPTOR** inputs, UINT32 outputCount,
                         APO_CONNECTION_DESCRIPTOR** outputs) override;
  HRESULT UnlockForProcess() override;

 protected:
  explicit CBaseAudioProcessingObject(const APO_REG_PROPERTIES& properties)
      : properties(properties) {}

  // These come after IAudioProcessingObject's slots in the table that the two share.
  virtual ~CBaseAudioProcessingObject() = default;

  // The last word on a lock, after every other check and under `baseLock`.
  virtual HRESULT ValidateAndCacheConnectionInfo(UINT32 inputCount,
                                                 APO_CONNECTION_DESCRIPTOR** inputs,
                                                 UINT32 outputCount,
                                                 APO_CONNECTION_DESCRIPTOR** outputs) = 0;

  // Changes `format` into the nearest one that can be processed. S_FALSE if that changed it.
  virtual HRESULT ValidateDefaultAPOFormat(UNCOMPRESSEDAUDIOFORMAT& format);

  // That of the first input connection, from the time ValidateAndCacheConnectionInfo is called.
  const UNCOMPRESSEDAUDIOFORMAT& LockedFormat() const { return lockedFormat; }

  CriticalSection baseLock;
  bool initialised = false;  // Set by the subclass's Initialize, under `baseLock`.

 private:
  using Connections = std::span<APO_CONNECTION_DESCRIPTOR* const>;

  bool Matches(const UNCOMPRESSEDAUDIOFORMAT& a, const UNCOMPRESSEDAUDIOFORMAT& b) const;
  void MakeMatch(UNCOMPRESSEDAUDIOFORMAT& format, const UNCOMPRESSEDAUDIOFORMAT& opposite) const;
  HRESULT CheckFormats(Connections connections, const UNCOMPRESSEDAUDIOFORMAT& first);
  HRESULT CheckConnections(Connections inputs, Connections outputs);

  const APO_REG_PROPERTIES& properties;
  UNCOMPRESSEDAUDIOFORMAT lockedFormat{};
  bool locked = false;
};

}  // namespace quorel
