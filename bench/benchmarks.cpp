// The cost of the engines and of each module. Read the "frame" column: time per frame, at 48000 Hz.
#include <benchmark/benchmark.h>

#include "engine/capture_engine.h"
#include "engine/chain/builtin_configs.h"
#include "engine/chain/playback_chain.h"
#include "engine/effects/restora_effect.h"
#include "engine/playback_engine.h"
#include "platform/float_mode.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

constexpr int kRate = 48000;
// Ten milliseconds at kRate.
constexpr int kPeriodFrames = 480;
constexpr size_t kLoopFrames = 96000;  // Long enough that the branch predictor cannot learn it.

// Calls process(first) for one piece of the loop after another.
template <class Process>
void Measure(benchmark::State& state, int pieceFrames, Process process) {
  // pieceFrames must divide kLoopFrames, or the last piece would read past the end of the input.
  // Periods of 480 frames go into 96000 exactly 200 times, so `first` runs up to 95520 and then
  // returns to 0.
  size_t first = 0;
  for ([[maybe_unused]] auto iteration : state) {
    process(first);
    // Makes the compiler treat the output as read, so that it cannot drop the work being timed.
    benchmark::ClobberMemory();
    first = (first + pieceFrames) % kLoopFrames;
  }
  using benchmark::Counter;
  // The rate is pieceFrames times the iterations over the elapsed time, and kInvert turns it into
  // seconds per frame: a 480-frame piece that takes 4.8 us shows as 10 ns.
  state.counters["frame"] =
      Counter(pieceFrames, Counter::Flags(Counter::kIsIterationInvariantRate | Counter::kInvert));
}

// Full-scale noise keeps all three limiters at work. Silence follows a burst, as a pause does.
void Playback(benchmark::State& state, float level) {
  const auto channels = static_cast<uint32_t>(state.range(0));
  const OwnedPlaybackEngine engine(PlaybackEngineCreate(channels, channels, kRate));
  // One untimed period of full-scale noise, so that the Silence run starts from an engine with
  // something left to decay. The buffer then serves as the output of the timed calls.
  Signal out = Noise(size_t{kPeriodFrames} * channels, 1);
  PlaybackEngineProcess(engine.get(), out.data(), out.data(), kPeriodFrames);

  const Signal in = Noise(kLoopFrames * channels, level);
  Measure(state, kPeriodFrames, [&](size_t first) {
    // Samples are interleaved, so a frame index becomes a sample index by multiplying by the
    // channel count.
    PlaybackEngineProcess(engine.get(), &in[first * channels], out.data(), kPeriodFrames);
  });
}
BENCHMARK_CAPTURE(Playback, Loud, 1.0f)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8)->Arg(32);
BENCHMARK_CAPTURE(Playback, Silence, 0.0f)->ArgName("channels")->Arg(2);

void Capture(benchmark::State& state) {
  const OwnedCaptureEngine engine(CaptureEngineCreate());
  const Signal in = Noise(kLoopFrames, 1);
  Signal out(size_t{2} * kPeriodFrames);
  // The same mono signal serves as both inputs, while the output holds two channels.
  Measure(state, kPeriodFrames, [&](size_t first) {
    CaptureEngineProcess(engine.get(), &in[first], &in[first], out.data(), kPeriodFrames);
  });
}
BENCHMARK(Capture)->Iterations(3000);  // It logs a line for every 160000 frames.

void MeasureModule(benchmark::State& state, AudioEffectObject& module, StereoSignal in) {
  // The module is called directly, with no engine around it, so the float mode is set here for the
  // whole timed loop.
  const ScopedFlushSubnormals floatMode;
  const PlanarBlock out = AllocPlanar(2, kChainFrameSize);
  Measure(state, kChainFrameSize, [&](size_t first) {
    module.Process(in.At(first).data(), out.Channels(), kChainFrameSize);
  });
}

void Module(benchmark::State& state, const char* name) {
  // The chain is built only to get one module by name, and its own processing is not timed. It
  // stays in scope until the measurement ends, as the module is used by reference.
  ProjectPlaybackAudioProcessChain chain(std::make_unique<PlaybackAudioProcessChainProvider>());
  chain.Init(PlaybackEngineConfig{2, 2, kRate});
  MeasureModule(state, *chain.GetModule(name),
                {Noise(kLoopFrames, 0.5f, 1), Noise(kLoopFrames, 0.5f, 2)});
}
BENCHMARK_CAPTURE(Module, Headroom, "Headroom");
BENCHMARK_CAPTURE(Module, PreEQ, "PreEQ");
BENCHMARK_CAPTURE(Module, Limiter, "Limiter");
BENCHMARK_CAPTURE(Module, PostEQ, "PostEQ");
BENCHMARK_CAPTURE(Module, Surround, kSurroundModule);
BENCHMARK_CAPTURE(Module, PostEQ2, kPostEq2Module);
BENCHMARK_CAPTURE(Module, Limiter2, kLimiter2Module);

void Restora(benchmark::State& state, double cutoffHz) {
  RestoraAudioEffectObject module(kRate);
  module.Init();
  MeasureModule(state, module,
                {CodedMusic(kLoopFrames, cutoffHz, 1), CodedMusic(kLoopFrames, cutoffHz, 2)});
}
// 24000 Hz is half of kRate, the highest frequency that the signal can hold; 14000 Hz lies well
// below it.
BENCHMARK_CAPTURE(Restora, FullBand, 24000);
BENCHMARK_CAPTURE(Restora, Restoring, 14000);

}  // namespace
}  // namespace quorel::test
