// usage: quorel_time_speaker < AUDIO
// Plays raw stereo floats at 48000 Hz through the playback engine in periods of 10 ms, and prints
// the seconds of processor time that the engine took.
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/playback_engine.h"

int main() {
  constexpr int kPeriodFrames = 480;
  using Period = std::array<float, 2 * size_t{kPeriodFrames}>;

  std::vector<Period> audio;
  for (Period period; std::fread(&period, sizeof period, 1, stdin) == 1;) audio.push_back(period);

  const quorel::OwnedPlaybackEngine engine(quorel::PlaybackEngineCreate(2, 2, 48000));
  const std::clock_t start = std::clock();
  for (Period& period : audio) {
    quorel::PlaybackEngineProcess(engine.get(), period.data(), period.data(), kPeriodFrames);
  }
  std::printf("%f\n", static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
}
