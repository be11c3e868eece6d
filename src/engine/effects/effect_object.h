// An effect object is one module of a chain. The chain calls Init, SetName and SetConfig, then
// Process for every block, then Deinit. It keeps these calls apart, so modules have no locks.
#pragma once

#include <string>
#include <vector>

#include "dsp/planar.h"
#include "engine/effects/effect_config.h"

namespace quorel {

class AudioEffectObject {
 public:
  virtual ~AudioEffectObject() = default;

  virtual bool Init() = 0;

  // On the audio thread: must not allocate, and must be able to work in place. Returns `frames`.
  virtual int Process(ConstPlanar in, Planar out, int frames) = 0;

  virtual void Deinit() {}
  virtual void SetParams(const float* /*values*/) {}
  virtual void Reserved() {}
  virtual void SetConfig(const EffectConfig& config) { SetParams(config.params.data()); }
  virtual const char* GetName() const { return ""; }
  virtual void SetName(const char* /*newName*/) {}
  virtual void DumpParams() {}
};

// The base of every concrete module: a name, an on/off switch and an optional parameter array.
class DspAudioEffectObject : public AudioEffectObject {
 public:
  // ProcessImpl when enabled, otherwise Bypass.
  int Process(ConstPlanar in, Planar out, int frames) override;

  void SetParams(const float* values) override;
  void SetConfig(const EffectConfig& config) override;
  const char* GetName() const override { return name.c_str(); }
  void SetName(const char* newName) override { name = newName; }
  void DumpParams() override;

  // 0 for an index that is out of range.
  virtual float GetParam(int index) const;
  virtual std::string GetParamName(int index) const { return std::to_string(index); }

  // A module that is switched off keeps its state, and goes on from there when it is switched on.
  virtual void SetEnabled(bool value) { enabled = value; }

 protected:
  virtual int ProcessImpl(ConstPlanar /*in*/, Planar /*out*/, int frames) { return frames; }
  virtual void OnParamsChanged() {}

  // Copies the channels that input and output have in common, and writes no others.
  int Bypass(ConstPlanar in, Planar out, int frames) const;

  // Lowers both channel counts, which start at 2, to `channels`. It never raises them.
  void LimitChannelsTo(int channels);
  bool IsStereo() const { return inChannels == 2 && outChannels == 2; }

  int ParamCount() const { return static_cast<int>(params.size()); }

  int inChannels = 2;
  int outChannels = 2;
  int sampleRate = 48000;
  std::vector<float> params;  // Empty in the built-in modules, which read the record themselves.

 private:
  std::string name;
  bool enabled = true;
};

}  // namespace quorel
