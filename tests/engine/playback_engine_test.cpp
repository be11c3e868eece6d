/*
 * Measures the playback engine from outside. Impulse responses are compared with the product of
 * the filter sections written out again here, loud tones with the limiters' thresholds, and
 * streams cut in different ways with each other. Audio enters through the interleaved queues or as
 * one planar block, and some tests run both ways. Messages sent beforehand switch the effects or
 * rebuild the engine, so tests that measure a steady state first let the fade run out. The rest
 * covers accepted formats, odd samples, the caller's float mode and null engines.
 */
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include "dsp/biquad_design.h"
#include "dsp/surround_filter.h"
#include "engine/sample_conversion.h"
#include "support/engines.h"

namespace quorel::test {
namespace {

using enum DspMessageId;
using Response = std::complex<double>;

struct Bell {
  float hz, gainDb, q;
};

// Sections in series multiply, so the result is the highpass response times that of each bell,
// kept complex until a caller takes the level.
Response EqResponse(float highpassHz, const std::vector<Bell>& bells, double hz, float rate) {
  BiquadCoefficients section;
  HighpassDesign(highpassHz, 0.8f, rate, section);
  Response response = ResponseAt(section, hz, rate);
  for (const Bell& bell : bells) {
    BiquadDesign(bell.hz, bell.gainDb, bell.q, BiquadFilterType::Peaking, rate, section);
    response *= ResponseAt(section, hz, rate);
  }
  return response;
}

// The tuning, written out a second time, for signals too quiet for the limiters.
double ExpectedDb(double hz, float rate, bool effects, bool side) {
  const Response shared = EqResponse(200,
                                     {{800, -3, 3},
                                      {1500, 3, 2},
                                      {3000, 3, 2.8f},
                                      {4000, -9, 8},
                                      {5000, 8, 3},
                                      {9000, -5, 6},
                                      {250, 10, 2.5f}},
                                     hz, rate);
  const Response always = shared * EqResponse(180, {{350, -10, 2}}, hz, rate);
  // The part that runs with or without effects is a gain of -10 dB, the equaliser and a gain of 7
  // dB.
  const double alwaysDb = -10 + Db(std::abs(always)) + 7;
  if (!effects) return alwaysDb;

  Response width = 1;
  if (side) {
    BiquadCoefficients highpass;
    HighpassDesign(500, 0.707f, rate, highpass);
    // The side signal passes the same highpass twice, hence the square, and the levels -18 and 10
    // add up to -8 dB, a factor of about 0.4.
    width = std::pow(ResponseAt(highpass, hz, rate), 2) * std::pow(10, (-18.0 + 10) / 20);
    for (const auto& section : SurroundTableA) width *= ResponseAt(section, hz, rate);
  }
  // Both factors bring the 200 Hz highpass of EqResponse(), and the engine has it once here, so
  // the division takes one out again.
  const Response last = shared * EqResponse(200, {{350, -15, 3.5f}, {450, -5, 4.5f}}, hz, rate) /
                        EqResponse(200, {}, hz, rate);
  // The middle signal gains Db(2) - 23.5 + 20, about 2.5 dB, in the surround stage, as width is 1
  // for it. The last equaliser and its 7 dB follow.
  return alwaysDb + (Db(2) - 23.5 + 20 + Db(std::abs(width))) + Db(std::abs(last)) + 7;
}

// Of one channel, to a quiet click in every channel, once the fade and the smoothers have settled.
Signal ImpulseResponse(int channel, int channels, int rate, bool effects, bool side = false) {
  constexpr float kClick = 1e-3f;
  const Speaker speaker(channels, rate);
  speaker.Send(SetEffectsEnabled, effects);
  // Half a second of silence across all channels outlasts the fade of a tenth of a second down and
  // another up.
  speaker.Process(Signal(channels * rate / 2));

  std::vector in(channels, Impulse(8000, kClick));
  // Opposite clicks in the two channels cancel in their sum, so the pair is pure side signal.
  if (side) in[1] = Impulse(8000, -kClick);
  // Dividing by the click's height makes the result the response to a unit impulse, although the
  // click itself is 60 dB below full scale.
  return Scaled(ChannelOf(speaker.Process(Interleaved(in)), channel, channels), 1 / kClick);
}

TEST(PlaybackEngine, QuietSoundGetsTheProductOfTheDesignedSections) {
  for (const int rate : {44100, 48000}) {
    // There is no case of side without effects, because the expected level without effects does
    // not depend on it.
    for (const auto& [effects, side] : {std::pair{false, false}, {true, false}, {true, true}}) {
      const Signal response = ImpulseResponse(0, 2, rate, effects, side);
      const auto errorDb = [&](double hz) {
        return Db(std::abs(ResponseAt(response, hz, rate))) -
               ExpectedDb(hz, static_cast<float>(rate), effects, side);
      };
      SCOPED_TRACE(testing::Message() << rate << ", effects " << effects << ", side " << side);

      // The limiters' single-precision smoothers are each up to 1 % off unity, at every frequency.
      const double offsetDb = errorDb(1000);
      // One percent is about 0.086 dB, so two such errors in the same direction stay just within
      // 0.18.
      EXPECT_NEAR(offsetDb, 0, 0.18);
      for (const double hz : {150, 250, 350, 450, 800, 1500, 3000, 4000, 5000, 9000, 15000}) {
        // At 150 Hz the side is some 40 dB down, where the filters' rounding noise begins to show.
        EXPECT_NEAR(errorDb(hz), offsetDb, side && hz == 150 ? 0.1 : 0.02) << hz;
      }
    }
  }
}

TEST(PlaybackEngine, DelaysByOneBlockAndTheLimitersLookahead) {
  // With effects the delay is 225 frames, without them 79. The lone channel below needs 94, which
  // shows that 15 of the difference belong to the second limiter and 131 to the surround.
  EXPECT_EQ(FirstSound(ImpulseResponse(1, 2, 48000, true)), 64 + 15 + 131 + 15);
  EXPECT_EQ(FirstSound(ImpulseResponse(1, 2, 48000, false)), 64 + 15);

  // Further channels skip the surround, and so does a lone one.
  const Signal mono = ImpulseResponse(0, 1, 48000, true);
  EXPECT_EQ(FirstSound(mono), 64 + 15 + 15);
  EXPECT_EQ(ImpulseResponse(19, 20, 48000, true), mono);
}

TEST(PlaybackEngine, LoudSoundIsHeldAtTheLimitersThresholds) {
  const Signal tone = Sine(48000, 5000, 48000, 1);
  const auto peakDb = [&](bool effects) {
    const Speaker speaker;
    speaker.Send(SetEffectsEnabled, effects);
    const Signal out = speaker.Process(Interleaved({tone, tone}));
    // The last 9600 samples are a tenth of a second of stereo, long after the fade and the
    // limiters' first reaction.
    return Db(Peak(std::span(out).last(9600)));
  };
  EXPECT_NEAR(peakDb(false), -3, 0.3);
  // The surround's limiter at -20 dB, then the last EQ and limiter gain.
  const double lastDb =
      ExpectedDb(5000, 48000, true, false) - ExpectedDb(5000, 48000, false, false);
  EXPECT_NEAR(peakDb(true), -20 + lastDb - (Db(2) - 3.5), 0.3);
}

TEST(PlaybackEngine, GivesTheSameOutputHoweverTheStreamIsCut) {
  const Signal in = Interleaved({Bursts(12000, 1, 1), Bursts(12000, 1, 2)});
  const auto play = [&](const std::vector<int>& cuts) {
    const Speaker speaker;
    // The message starts a fade, so the comparison also shows that its course does not depend on
    // the cuts.
    speaker.Send(SetEffectsEnabled, 0);
    return speaker.Process(in, cuts);
  };
  const Signal whole = play({12000});
  EXPECT_EQ(play({1}), whole);
  // The lengths include an empty call, one just short of a block of 64 and one well above it, so
  // block borders fall at changing places within the calls.
  EXPECT_EQ(play({10, 0, 100, 63, 441, 1025}), whole);
}

// The two ways into an engine, both from and to interleaved stereo.
using Entry = Signal (*)(const Speaker&, const Signal&);

Signal ThroughTheQueues(const Speaker& speaker, const Signal& x) { return speaker.Process(x); }

Signal AsAPlanarBlock(const Speaker& speaker, const Signal& x) {
  StereoSignal in{ChannelOf(x, 0, 2), ChannelOf(x, 1, 2)}, out = in;
  // The whole signal goes in as a single planar block, however long it is.
  speaker.engine->Process(in.At(0).data(), out.At(0).data(), static_cast<int>(in.left.size()));
  return Interleaved({out.left, out.right});
}

class EitherEntry : public testing::TestWithParam<Entry> {};
INSTANTIATE_TEST_SUITE_P(PlaybackEngine, EitherEntry,
                         testing::Values(ThroughTheQueues, AsAPlanarBlock));

TEST_P(EitherEntry, ASampleThatIsNotAudioCountsAsSilence) {
  const auto playWith = [](float sample) {
    Signal in = Noise(2000, 0.5f);
    // Sample 301 is the right channel of frame 150. Had the bad value got into a filter's state,
    // the output after it would differ from that of a zero.
    in[301] = sample;
    return GetParam()(Speaker(), in);
  };
  for (const float bad : {NAN, INFINITY, -INFINITY, -1.0001e6f}) {
    EXPECT_EQ(playWith(bad), playWith(0)) << bad;
  }
  // The limit lies between 1e6, which still counts as audio, and 1.0001e6, which does not.
  EXPECT_NE(playWith(1e6f), playWith(0));
  EXPECT_EQ(GetParam()(Speaker(), Noise(2000, 1e-38f)), Signal(2000));  // All subnormal.
}

TEST_P(EitherEntry, NeitherUsesNorChangesTheCallersFloatMode) {
  const Signal in = Noise(2000, 0.5f), expected = GetParam()(Speaker(), in);
  const Speaker speaker;
  // This mode rounds towards zero and keeps subnormals, and its exception flags are clear. The
  // engine has to compute as it otherwise would and then put back the whole register, flags
  // included.
  const unsigned original = _mm_getcsr(), unusual = _MM_MASK_MASK | _MM_ROUND_TOWARD_ZERO;
  _mm_setcsr(unusual);
  const Signal out = GetParam()(speaker, in);
  // Read before the original mode returns, since that would overwrite what the engine left behind.
  const unsigned afterwards = _mm_getcsr();
  _mm_setcsr(original);
  EXPECT_EQ(afterwards, unusual);
  EXPECT_EQ(out, expected);
}

TEST(PlaybackEngine, IsOnlyCreatedForFormatsThatItCanServe) {
  // The pairs mark the edges: rates from 10 to 384000, up to 4096 channels, at least one output
  // and no more outputs than inputs.
  const std::pair<PlaybackEngineConfig, bool> cases[] = {
      {{1, 1, 10}, true},     {{4096, 4096, 384000}, true}, {{0, 0, 48000}, false},
      {{2, 0, 48000}, false}, {{4097, 2, 48000}, false},    {{1, 2, 48000}, false},
      {{2, 2, 9}, false},     {{2, 2, 384001}, false},      {{~0u, ~0u, 48000}, false}};
  for (const auto& [c, created] : cases) {
    const OwnedPlaybackEngine engine(
        PlaybackEngineCreate(c.inChannels, c.outChannels, c.sampleRate));
    EXPECT_EQ(engine != nullptr, created)
        << c.inChannels << " " << c.outChannels << " " << c.sampleRate;
  }
}

TEST(PlaybackEngine, DropsInputsBeyondItsOutputsEvenInPlace) {
  const Signal left = Noise(2000, 1, 1), right = Noise(2000, 1, 2);
  Signal x = Interleaved({left, right, Noise(2000, 1, 3)});
  const OwnedPlaybackEngine engine(PlaybackEngineCreate(3, 2, 48000));
  PlaybackEngineProcess(engine.get(), x.data(), x.data(), 2000);
  // Three inputs became two outputs in place, so the result fills the first 4000 samples and the
  // rest is old input.
  x.resize(4000);
  EXPECT_EQ(x, Speaker().Process(Interleaved({left, right})));
}

TEST(PlaybackEngine, SixteenBitSamplesGoTheSameWayAsFloats) {
  struct Int16Engine final : ProjectQuorelDspPlayback {
    // The format has to be set before Init is called, which the constructor ensures.
    Int16Engine() { sampleFormat = SampleFormat::Int16; }
  } engine;
  ASSERT_TRUE(engine.Init(PlaybackEngineConfig{2, 2, 48000}));

  Signal floats = Noise(4000, 1);  // More than goes through the queues at once.
  std::vector<int16_t> samples(floats.size()), expected(floats.size());
  std::ranges::transform(floats, samples.begin(), FloatToInt16);
  // The floats are rounded to 16 bits and back first, so that the reference engine gets exactly
  // the values that the 16-bit engine reads.
  std::ranges::transform(samples, floats.begin(), Int16ToFloat);
  std::ranges::transform(Speaker().Process(floats), expected.begin(), FloatToInt16);
  engine.ProcessInterleaved(samples.data(), samples.data(), 2000);
  EXPECT_EQ(samples, expected);
}

TEST(PlaybackEngine, ReinitialisesAsAFreshStereoEngineUnlessTheRateIsBad) {
  const Signal in = Noise(12000, 0.5f);
  Speaker speaker(6);
  speaker.Send(SetEffectsEnabled, 0);
  speaker.Process(in);
  speaker.Send(ReinitSampleRate, 44100);
  // The rebuilt engine has two channels, and the helper has to count frames by the same number.
  speaker.channels = 2;

  const Speaker fresh(2, 44100);
  // The fresh speaker has its effects on, so equality shows that the earlier switch to 0 did not
  // survive the rebuilding.
  EXPECT_EQ(speaker.Process(in), fresh.Process(in));
  for (const uint32_t rate : {0u, 9u, 384001u}) speaker.Send(ReinitSampleRate, rate);
  speaker.Send(DspMessageId{12345}, 0);
  // Both speakers have played the signal once by now. A refused rate or unknown message that
  // rebuilt the engine anyway would lose that history and change this output.
  EXPECT_EQ(speaker.Process(in), fresh.Process(in));
}

TEST(PlaybackEngine, ReportsOnlyItsOwnVersionAndNeedsNoEngineForIt) {
  const auto textFor = [](QuorelDspPlayback* engine, DspMessageId id) {
    VersionBlock block{id, {}};
    std::ranges::fill(block.text, '?');
    EXPECT_EQ(PlaybackEngineGetParameter(engine, &block), 0);
    return std::string(block.text, sizeof block.text);
  };
  // The text has 36 characters and 220 zeros follow, so the whole field of 256 is written and no
  // question mark remains.
  EXPECT_EQ(textFor(nullptr, GetSpkVersion),
            "QUOREL DSP SPK version: 01.01.01_Rel" + std::string(220, '\0'));
  EXPECT_EQ(textFor(Speaker().engine.get(), GetMicVersion), std::string(256, '?'));

  // A rate of 0 yields no engine, and the message cannot make one, so the samples come back as
  // they went in.
  const Speaker none(2, 0);
  none.Send(ReinitSampleRate, 48000);
  EXPECT_EQ(none.Process({1, 2}), (Signal{1, 2}));
}

}  // namespace
}  // namespace quorel::test
