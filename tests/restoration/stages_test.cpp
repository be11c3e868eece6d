// Each stage by itself, on spectra simple enough to work out by hand.
#include <gtest/gtest.h>

#include <memory>

#include "restoration/decay_tracker.h"
#include "restoration/frame_pipeline.h"
#include "restoration/mask.h"
#include "restoration/noise_floor.h"
#include "restoration/soft_clip.h"
#include "restoration/spectral_smooth.h"
#include "restoration/spread.h"
#include "restoration/suppression.h"
#include "restoration/transient.h"
#include "support/signals.h"

namespace quorel::test {
namespace {

// Gives each test a freshly initialised core, whose fields it may overwrite before it runs a
// single stage. Members are built in the order of their declaration, so core must stay above
// state, which refers into it. RestoraCoreInit runs after all three exist.
class RestoraStage : public testing::Test {
 protected:
  RestoraStage() { RestoraCoreInit(params, *core); }

  // Makes one frame the newest in the history. The rings must advance first, since the magnitudes
  // go into the slot for age 0; the other way round they would overwrite the previous frame.
  void EnterFlatFrame(float magnitude) {
    RestoraAdvanceRings(state);
    for (BinArray& power : state.power) power.fill(magnitude * magnitude);
    RestoraMagnitudes(state, core->magnitudeHistory);
  }

  // What the paths make of steady flat spectra at full strength, once the masks have settled.
  const Stereo<PositionArray>& SettledPaths(float left, float right) {
    state.params.autoStrength = 0;
    state.params.wetLevelPercent = 100;
    state.powerFloor = {};
    for (BinArray& floor : state.powerFloor) floor.fill(100);  // So that nothing is a transient.
    // The mask writes its result over the spectrum it reads, so the input has to be filled in
    // again for every frame. The returned reference points into the state, and the next call
    // changes what it shows.
    for (int frame = 0; frame < 300; ++frame) {
      state.spectrumRe[0].fill(left);
      state.spectrumRe[1].fill(right);
      RestoraMaskCompute(state, core->stagingIm, core->magnitudeHistory, 48000);
    }
    return state.spectrumRe;
  }

  // Each pair is a position and its value there.
  static void ExpectValues(std::span<const float> array,
                           std::initializer_list<std::pair<int, double>> expected) {
    for (const auto& [k, value] : expected) EXPECT_NEAR(array[k], value, 1e-3) << "at " << k;
  }

  RestoraParams params;
  const std::unique_ptr<RestoraCore> core = std::make_unique<RestoraCore>();
  RestoraSpectralState& state = core->spectral;
};

TEST_F(RestoraStage, StartsWithItsWindowWeightsAndEffectiveParameters) {
  // The window is not symmetric: its second weight is about twice its last.
  EXPECT_NEAR(core->window[1], 0.0030710, 1e-7);
  EXPECT_NEAR(core->window[1023], 0.0015441, 1e-7);
  ExpectValues(state.binWeight, {{8, 0.25}, {9, 0.31436}, {20, 0.718}, {255, 0.725}});
  // Initialisation leaves the caller's parameters alone and puts the effective ones in the state,
  // where a harmonic level of 65 becomes 60.
  EXPECT_EQ(params.harmonicLevelPercent, 65);
  EXPECT_EQ(state.params.harmonicLevelPercent, 60);
  EXPECT_EQ(state.params.spreadPercent, 3.9f);
}

TEST_F(RestoraStage, TheHistoryIsAddressedByAge) {
  for (int frame = 1; frame <= 100; ++frame) EnterFlatFrame(static_cast<float>(frame));
  EnterFlatFrame(0);
  const auto atAge = [&](int age) { return core->magnitudeHistory[1][state.historySlot[age]][7]; };
  // A silent frame is stored as 1e-5, not zero. Frame 100 has age 1, so age 41 is frame 100 - 40 =
  // 60.
  EXPECT_EQ(atAge(0), 1e-5f);
  EXPECT_EQ(atAge(1), 100);
  EXPECT_EQ(atAge(41), 60);
}

TEST_F(RestoraStage, TheNoiseFloorFallsFastAndRisesSlowly) {
  state.noiseFloor[0].fill(3);
  state.noiseFloor[1].fill(0.5f);
  state.decayCurve[1].fill(0.1f);
  EnterFlatFrame(1);
  RestoraNoiseFloorTrack(state);
  // Above the input, the floor drops in one frame from 3 to 2, halfway to the input's 1, and is
  // then raised by 0.5%. Below the input it gets that 0.5% and nothing more.
  EXPECT_NEAR(state.noiseFloor[0][9], 2 * 1.005, 1e-5);
  EXPECT_NEAR(state.noiseFloor[1][9], 0.5 * 1.005, 1e-5);
  // The score steps up between bins 31 and 32, so the two neighbours pin the band edge.
  ExpectValues(state.riseScore[0], {{31, 0.02}, {32, 0.07}});
  EXPECT_EQ(state.levelFactor, (Stereo<float>{1, 0.316f}));
}

TEST_F(RestoraStage, TheDecayFactorFollowsADecayingSoundOneChannelAtATime) {
  // 0.8409 is the fourth root of one half, so the sound halves every four frames. After 40 frames
  // it is still near 10, far above the smallest magnitude the history stores.
  for (int frame = 0; frame <= 40; ++frame) EnterFlatFrame(1e4f * std::pow(0.8409f, float(frame)));
  state.decayFactor[0].fill(0.9f);
  RestoraDecayTrack(state, core->magnitudeHistory);
  // One call moves the factor a thousandth of the way to the measured decay: 0.8991 + 0.00084 =
  // 0.89994.
  EXPECT_NEAR(state.decayFactor[0][0], 0.999 * 0.9 + 0.001 * 0.8409, 2e-6);
  EXPECT_NEAR(state.decayFactor[0][255], 0.88054, 1e-5);  // The limit at the top bin.
  // The first call left this channel at its starting value, and the second call is its turn.
  // Smoothing alone would give 0.97986, so the 0.97 expected below is the limit at the bottom bin,
  // which is looser than the one at the top.
  EXPECT_EQ(state.decayFactor[1][0], 0.98f);
  RestoraDecayTrack(state, core->magnitudeHistory);
  EXPECT_FLOAT_EQ(state.decayFactor[1][0], 0.97f);
}

TEST_F(RestoraStage, TheTailComesFromThreeFramesAgoAndSuppressesAQuieterBin) {
  EnterFlatFrame(1);
  // Stores the cleaned loud frame in cleanRing, from which the tail is estimated three frames
  // later. With no tail yet, the gain is 1.005.
  RestoraWienerGain(state, core->cleanRing, core->magnitudeHistory);
  EXPECT_FLOAT_EQ(state.wienerGain[0][9], 1.005f);

  for (BinArray& factor : state.decayFactor) factor.fill(0.5f);
  for (int frame = 1; frame <= 3; ++frame) {
    // Checked before each new frame, so the estimate must still be zero after two quiet frames.
    // The third is the first to see the loud one.
    EXPECT_EQ(state.tailEstimate[0][9], 0);
    EnterFlatFrame(0.01f);
    RestoraTailEstimate(state, core->cleanRing);
  }
  const double kept = std::pow(0.95, 3);
  // The shape starts at 0.4 and keeps 95% of itself per frame, so after three frames 0.857 of the
  // start is left and the rest comes from the target. For bin 6 that is 0.343 + 0.143 * 0.919 =
  // 0.474.
  const auto shape = [&](double gain) { return kept * 0.4 + (1 - kept) * gain * 0.15313; };
  ExpectValues(state.tailShape[0], {{5, shape(7)}, {6, shape(6)}});
  // About 0.029, nearly three times the quiet frame's 0.01. That is why the gain below falls to
  // 0.67.
  EXPECT_NEAR(state.tailEstimate[0][9], 1.005 * std::pow(0.5, 4) * 0.98 * shape(6), 1e-5);

  RestoraWienerGain(state, core->cleanRing, core->magnitudeHistory);
  EXPECT_FLOAT_EQ(state.wienerGain[0][9], 0.67f * 1.005f);
  ExpectValues(state.tailFraction[0], {{63, 1 - 0.7193}, {64, 1 - 0.8612}});
}

TEST_F(RestoraStage, TheLegacyFrameRepeatsTheTrackersAndNothingElse) {
  state.spectrumRe[0].fill(2);
  RestoraFrame(*core);
  // A copy of the whole state after the normal frame, so that whatever the legacy frame alters
  // shows up against it.
  const auto before = std::make_unique<RestoraSpectralState>(state);
  RestoraFrameLegacy(state, core->cleanRing, core->magnitudeHistory);
  EXPECT_GT(state.noiseFloor[0][9], before->noiseFloor[0][9]);
  // Unchanged slots mean that the rings did not advance, so the legacy frame works on the same
  // frame again.
  EXPECT_EQ(state.historySlot, before->historySlot);
  EXPECT_EQ(state.spectrumRe, before->spectrumRe);
}

TEST_F(RestoraStage, TheSmootherFallsTowardItsInputAndRisesByAFactor) {
  std::array tracked{10.0f, 10.0f, 10.0f};
  RestoraSpectralSmooth(std::array{2.0f, 10.0f, 1e6f}, tracked, 0.75f, 1.5f, 3);
  // A lower input is blended in: 0.75 * 10 + 0.25 * 2 = 8. An equal one already counts as a rise,
  // 10 * 1.5 = 15, and an input of a million adds only 1 to that, so a loud burst cannot drag the
  // value up at once.
  ExpectValues(tracked, {{0, 8}, {1, 15}, {2, 16}});
}

TEST_F(RestoraStage, ATransientNeedsMoreThanFifteenRisingBins) {
  const auto pathFor = [&](float cutoffBin) {
    PositionArray in, power, out{}, unused{}, stage{};
    BinArray past, floor;
    // Power jumps from 1 to 16 in every bin, far above the floor, so the cutoff alone decides how
    // many rising bins are counted.
    in.fill(1), power.fill(16), past.fill(1), floor.fill(0.001f);
    float boost = 0;
    RestoraTransientDetect({in, in, out, unused, stage, core->stagingIm, power, past, floor,
                            state.transientFlags[0], cutoffBin, 50, 1, boost, 1, 1.5f, 1});
    return out;
  };
  // Bins 0 to 14 are 15 rising bins, one too few. A cutoff of 15 adds the sixteenth, and the path
  // then reaches past position 5.
  ExpectValues(pathFor(14), {{0, 0.5}, {5, 0.5}, {6, 0}});
  ExpectValues(pathFor(15), {{16, 0.5}, {17, 0}});
  ExpectValues(pathFor(470), {{1, 0.5 + 0.6 * 2.5},
                              {2, 0.5 + 0.5 * 2.5},
                              {4, 0.5 + 0.5 * 2.5},
                              {5, 1},
                              {6, 0.5},
                              {140, 0.5},
                              {141, 0.7},
                              {255, 0.7},
                              {256, 0}});
}

TEST_F(RestoraStage, TheSpreadLiftsOnlyTheBinsJustAboveAPeak) {
  PositionArray in, power, out{}, unused{};
  in.fill(1), power.fill(1);
  power[100] = 1000;
  BinArray smoothed{};
  RestoraMagnitudePost(
      {in, in, out, unused, power, state.spreadRatio[0], smoothed, state.binWeight, 3.9f, 1});
  // The share passed to the next bin up is about 0.0283. From 1000 the first neighbour would get
  // about 29, so the expected 8 is a cap. The second gets 1 + 0.028 + 0.8 = 1.83, and by the third
  // the rest is too small to count.
  const double leak = 0.039 * 0.725;
  ExpectValues(out, {{100, 0},
                     {101, std::sqrt(0.2 * 8)},
                     {102, std::sqrt(0.2 * (1 + leak + 1000 * leak * leak))},
                     {103, 0}});
}

TEST_F(RestoraStage, APeakBelowTheCliffGetsAHarmonicAnOctaveUp) {
  PositionArray re{}, im{}, envelope, power;
  envelope.fill(1e-4f), power.fill(kTiny);
  // The envelope falls from 1 to 0.0001 after position 319, which is the cliff the detector must
  // find.
  std::fill_n(envelope.begin(), 320, 1.0f);
  re[2] = 10;
  re[200] = std::sqrt(3.0f), im[200] = 1, power[200] = 4;  // Magnitude 2 at 30 degrees.

  float previousCutoff = 0, levelDiff = 0, strength = 100;
  int32_t cutoff = 0;
  // The smoothed cutoff in state.harmonic and previousCutoff carry over from call to call, and the
  // calls give them time to settle.
  for (int call = 0; call < 30; ++call) {  // Not automatic, so it need not be convinced first.
    cutoff = RestoraHarmonicExtension(
        state.harmonic, {re, im, envelope, envelope, power, 0, 0, state.stagingRe, core->stagingIm,
                         previousCutoff, levelDiff, strength, 48000});
  }
  EXPECT_EQ(previousCutoff, 319 - 20);  // The cliff is steep, so 20 below its last position.
  EXPECT_EQ(cutoff, 300);               // The synthesis works with no lower one.
  // The copy at 2 * 200 = 400 keeps magnitude 2. Its phase is doubled from 30 to 60 degrees and
  // then turned by 180, which gives -1 and -1.732. Each neighbour gets a third with the opposite
  // sign.
  ExpectValues(state.stagingRe, {{398, 0}, {399, 0.333}, {400, -1}, {401, 0.333}, {402, 0}});
  ExpectValues(core->stagingIm, {{400, -std::sqrt(3)}});
}

// Quiet sound never counts as a clear detection, but a large step that stays put convinces it too.
TEST_F(RestoraStage, ACutoffIsBelievedAfter40ClearOr150MatchingCalls) {
  PositionArray re{}, envelope;
  envelope.fill(1e-4f);
  std::fill_n(envelope.begin(), 320, 1.0f);
  for (const auto& [bass, expectedCalls] : {std::pair{10.0f, 41}, {0.5f, 151}}) {
    re[2] = bass;
    // Starts already settled on the cutoff, so that the calls measure conviction and not the
    // search. It is new for each bass level, so no evidence carries over.
    RestoraHarmonicState harmonic{.extSmoothedCutoff = 299};
    float previousCutoff = 299, levelDiff = 40, strength = 0;
    int calls = 0;
    // The count includes the call that first raises the strength, hence 41 for 40 clear ones. The
    // bound ends the loop if it never rises.
    for (; strength == 0 && calls < 1000; ++calls) {
      RestoraHarmonicExtension(
          harmonic, {re, re, envelope, envelope, envelope, 1, 0, state.stagingRe, core->stagingIm,
                     previousCutoff, levelDiff, strength, 48000});
    }
    EXPECT_EQ(calls, expectedCalls);
  }
}

TEST_F(RestoraStage, EqualChannelsGetTheCoherenceBoostAndTheUpperHalfItsGain) {
  // The input is 1, so each value is a gain. Pairs of neighbouring positions such as 95 and 96 pin
  // the band edges.
  ExpectValues(SettledPaths(1, 1)[0],
               {{5, 1.5}, {6, 1}, {95, 1}, {96, 1.8}, {255, 1.8}, {256, 1.9}, {511, 1.9}});
}

TEST_F(RestoraStage, ADominantChannelIsLiftedAndCancelledFromTheOther) {
  const auto& [left, right] = SettledPaths(0, 1);
  ExpectValues(right, {{7, 1}, {8, 1 + 0.8 * 0.9}, {255, 1 + 0.8 * 0.9}});
  // The silent channel receives the dominant one inverted at 0.54, but from position 256 up it
  // receives nothing.
  ExpectValues(left, {{0, -0.6 * 0.9}, {255, -0.6 * 0.9}, {256, 0}});
}

TEST_F(RestoraStage, TailsAreAddedByBandAndWidenedWhereTheyDiffer) {
  // Only the left channel is given a tail, which makes the two differ. The left gains it and the
  // right loses part of it: at position 12 that is 1 + 1.4 against 1 - 0.7.
  state.tailFraction[0].fill(1);
  const auto& [left, right] = SettledPaths(1, 1);
  ExpectValues(left, {{0, 1.5 + 0.66 * 1.4 * 0.714},
                      {11, 1 + 0.66 * 1.4},
                      {12, 1 + 1.4},
                      {139, 1.8 + 1.4},
                      {140, 1.8 + 3.4 * 1.4}});
  ExpectValues(right, {{0, 1.5 - 0.0025 * 0.66}, {12, 1 - 0.5 * 1.4}});
}

TEST_F(RestoraStage, TheMixAndTheMaskBypassEachGiveTheInputBack) {
  state.params.mixPercent = 0;
  EXPECT_EQ(SettledPaths(1, 2)[1][300], 2);
  // Restored so that the mask bypass alone accounts for the second result. Position 300 lies in
  // the upper half, where equal channels would be raised by 1.9.
  state.params.mixPercent = 100;
  state.params.maskBypass = 1;
  EXPECT_EQ(SettledPaths(1, 2)[1][300], 2);
}

TEST(SoftClip, BendsTowardFullScaleOnBothSides) {
  // Values up to 0.909 pass unchanged. Above that the curve flattens, so that even an input of 2
  // stays just below 1.
  const std::pair<float, double> cases[] = {
      {0.909f, 0.909}, {0.9091f, 0.90905}, {1, 0.953869}, {1.573f, 0.999894}, {2, 0.999912}};
  for (const auto& [in, out] : cases) {
    Signal x{in, -in};
    SoftClip(x.data(), x.data(), 2);
    EXPECT_NEAR(x[0], out, 1e-5) << in;
    EXPECT_NEAR(x[1], -out, 1e-5) << in;
  }
}

}  // namespace
}  // namespace quorel::test
