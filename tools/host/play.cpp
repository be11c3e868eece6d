// Plays a file of raw interleaved floats through a registered effect into another, and reports on
// it. This is the Windows half of scripts/run, which checks the arguments and deals with formats.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>

#include "apo/identifiers.h"
#include "host/apo_host.h"

namespace quorel {
namespace {

constexpr char kUsage[] =
    "usage: quorel_play INPUT OUTPUT CHANNELS RATE [--mic] [--raw] [--effects-off] "
    "[--switch-at SECONDS]...";

// Files shorter than this print no progress.
constexpr double kLongFileSeconds = 120;

using Seconds = std::chrono::duration<double>;

struct Options {
  const char* input;
  const char* output;
  UINT32 channels;
  UINT32 rate;
  CLSID effect = CLSID_QuorelDspSpkAPOMFX;
  GUID mode = AUDIO_SIGNALPROCESSINGMODE_DEFAULT;
  bool effectsOn = true;
  std::vector<double> switchSeconds{};  // In order.
};

// Takes four fixed words, then options in any order. An empty result makes main print the usage.
std::optional<Options> ParseOptions(std::span<char*> words) {
  if (words.size() < 4) return std::nullopt;
  const auto number = [](const char* text) -> UINT32 { return std::strtoul(text, nullptr, 10); };
  Options options{words[0], words[1], number(words[2]), number(words[3])};

  for (size_t i = 4; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word == "--mic") {
      options.effect = CLSID_QuorelDspMicAPOMFX;
    } else if (word == "--raw") {
      options.mode = AUDIO_SIGNALPROCESSINGMODE_RAW;
    } else if (word == "--effects-off") {
      options.effectsOn = false;
    } else if (word == "--switch-at" && i + 1 < words.size()) {
      options.switchSeconds.push_back(std::strtod(words[++i], nullptr));
    } else {
      return std::nullopt;
    }
  }
  // Stream walks this list once with a single iterator, so a later time placed first would hold
  // back the earlier ones.
  std::ranges::sort(options.switchSeconds);
  return options;
}

class PeakMeter {
 public:
  void Add(std::span<const float> samples) {
    for (const float sample : samples) {
      peak = std::max(peak, std::fabs(sample));
      // The comparison adds 0 or 1. Samples of either sign count, and reaching the limit exactly
      // is enough.
      clipped += std::fabs(sample) >= kFullScale;
    }
  }

  void Print(const char* label) const {
    // The logarithm of 0 is minus infinity, so silence has its own text.
    if (peak == 0) {
      std::printf("%-11ssilence\n", label);
      return;
    }
    // A peak of 0.5 prints as -6.0 dBFS.
    std::printf("%-11s%.1f dBFS", label, 20 * std::log10(peak));
    if (clipped) std::printf(": the file clips (%zu samples at full scale or beyond)", clipped);
    std::printf("\n");
  }

 private:
  static constexpr float kFullScale = 32767.0f / 32768;  // As far as 16 bits reach.

  float peak = 0;
  size_t clipped = 0;
};

// Says how far a long file has got, in tenths.
class Progress {
 public:
  explicit Progress(double totalSeconds) : totalSeconds(totalSeconds) {}

  void Reach(double seconds) {
    // Rounded down: 95 of 300 seconds gives 3, printed as 30%. As `shown` starts at 0, nothing
    // appears before the first tenth is complete.
    const int tenths = static_cast<int>(10 * seconds / totalSeconds);
    if (totalSeconds < kLongFileSeconds || tenths == shown) return;
    std::printf("%s %d%%%s", shown == 0 ? "Progress: " : "", 10 * tenths, tenths == 10 ? "\n" : "");
    // The line has no newline until 100%, so without a flush the text could sit in the buffer.
    std::fflush(stdout);
    shown = tenths;
  }

 private:
  const double totalSeconds;
  int shown = 0;
};

int Fail(const char* reason) {
  std::fprintf(stderr, "%s\n", reason);
  return 1;
}

int Fail(const char* call, HRESULT status) {
  std::fprintf(
      stderr, "%s failed with 0x%08lX%s\n", call, status,
      status == APOERR_FORMAT_NOT_SUPPORTED ? ": the effect does not take this format" : "");
  return 1;
}

// Returns the part of `buffer` that was filled. The last read may come up short, and the one after
// it gives an empty span, which ends the loop in Stream. Bytes that do not make a whole float at
// the end are dropped.
std::span<float> ReadPeriod(std::istream& input, std::vector<float>& buffer) {
  input.read(reinterpret_cast<char*>(buffer.data()), std::ssize(std::as_bytes(std::span(buffer))));
  return std::span(buffer).first(input.gcount() / sizeof(float));
}

int Stream(ApoHost& host, const Options& options) {
  // Opening at the end lets tellg give the file size for the progress display. The seek below goes
  // back to the start.
  std::ifstream input(options.input, std::ios::binary | std::ios::ate);
  std::ofstream output(options.output, std::ios::binary);
  if (!input || !output) return Fail("cannot open the working files");
  const auto secondsOf = [&](size_t samples) {
    // `samples` counts all channels: 96000 samples in stereo at 48000 Hz are one second.
    return static_cast<double>(samples) / options.channels / options.rate;
  };
  Progress progress(secondsOf(input.tellg() / sizeof(float)));
  input.seekg(0);

  // One read fills at most one period, so each pass of the loop is one call of the effect.
  std::vector<float> buffer(host.PeriodSamples());
  auto nextSwitch = options.switchSeconds.begin();
  bool effectsOn = options.effectsOn;
  PeakMeter meterIn, meterOut;
  Seconds busy{};
  size_t played = 0;

  for (std::span<float> period; !(period = ReadPeriod(input, buffer)).empty();) {
    // Compares with the time already played, so a switch takes effect at the first period that
    // starts at or after it. With periods of 10 ms, 0.015 s acts at 0.020 s. Several times may
    // fall due together, and each flips the state once.
    for (; nextSwitch != options.switchSeconds.end() && *nextSwitch <= secondsOf(played);
         ++nextSwitch) {
      effectsOn = !effectsOn;
      const HRESULT status = host.SetProperty(EffectsEnablePropertyKey, effectsOn);
      if (FAILED(status)) return Fail("Switching the effects", status);
    }

    meterIn.Add(period);
    // Only the host's work is timed, which keeps file access and metering out of the load figure.
    const auto start = std::chrono::steady_clock::now();
    host.Process(period);
    busy += std::chrono::steady_clock::now() - start;
    meterOut.Add(period);

    output.write(reinterpret_cast<const char*>(period.data()), std::ssize(std::as_bytes(period)));
    played += period.size();
    progress.Reach(secondsOf(played));
  }
  // The end of the input also sets the fail bit, so only bad() tells a real read error. Flushing
  // brings out write errors that buffering would hide until the stream is destroyed.
  if (input.bad() || !output.flush()) return Fail("cannot read or write the working files");

  meterIn.Print("Peak in:");
  meterOut.Print("Peak out:");
  // 0.1 s of work for 10 s of sound prints as 1.00 %.
  std::printf("Load:      %.2f %% of real time\n", 100 * busy.count() / secondsOf(played));
  return 0;
}

int Play(const Options& options) {
  ApoHost host;
  // Set before Create, so the store already holds the value when Initialize hands it to the
  // effect.
  HRESULT status = host.SetProperty(EffectsEnablePropertyKey, options.effectsOn);
  if (FAILED(status)) return Fail("Setting the effect-enable property", status);

  status = host.Create(options.effect);
  // Each step runs only if the one before it succeeded, so `status` and FailedCall both describe
  // the first failure.
  if (SUCCEEDED(status)) status = host.Initialize(options.mode);
  if (SUCCEEDED(status)) status = host.Lock(options.channels, options.rate);
  if (FAILED(status)) return Fail(host.FailedCall(), status);

  const int result = Stream(host, options);
  // Unlocks even if streaming failed. A failure here replaces the result of Stream.
  status = host.Unlock();
  return FAILED(status) ? Fail(host.FailedCall(), status) : result;
}

}  // namespace
}  // namespace quorel

int main(int argc, char** argv) {
  // The reader is a Unix shell, which wants no carriage returns.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);

  const auto options = quorel::ParseOptions({argv + 1, argv + argc});
  if (!options) return quorel::Fail(quorel::kUsage);

  const HRESULT status = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(status)) return quorel::Fail("CoInitializeEx", status);
  // The host lives inside Play, so its COM pointers are released before CoUninitialize runs.
  const int result = quorel::Play(*options);
  CoUninitialize();
  return result;
}
