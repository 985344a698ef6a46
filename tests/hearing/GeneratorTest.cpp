// The tone, noise and pulse generators, checked by what they render.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ToneMeasurements.h"
#include "hearing/PulseGenerator.h"
#include "hearing/ToneGenerator.h"

namespace {

constexpr float kGeneratorRate = 44100.0f;

/// The sample (counted from 1) on which the glide-finished callback fires; checks that it fires
/// only once.
int64_t samplesUntilGlideArrives(ToneGenerator& tone, int64_t limit)
{
    // Counts callback calls so that a second firing can be caught after arrival.
    int calls = 0;
    tone.setShiftFinishedCallback([&] { ++calls; });
    // Stays -1 if the glide does not arrive within `limit` samples.
    int64_t arrivedAt = -1;
    for (int64_t n = 1; n <= limit; ++n) {
        tone.nextPhase();
        if (calls > 0) {
            arrivedAt = n;
            break;
        }
    }
    // Another 1000 samples past arrival must not fire the callback again.
    for (int i = 0; i < 1000; ++i)
        tone.nextPhase();
    EXPECT_EQ(calls, 1);
    return arrivedAt;
}

}  // namespace

struct GlideCase {
    float durationMs;
    int64_t expectedSamples;  // the sample on which the glide arrives
};

class ToneGlideLength : public testing::TestWithParam<GlideCase> {};

TEST_P(ToneGlideLength, LastsTheWholeSecondsOfItsDuration)
{
    ToneGenerator tone(kGeneratorRate);
    tone.glideTo(2000.0f, GetParam().durationMs);
    // The limit of 10 s of samples covers the longest case of 6 s.
    EXPECT_EQ(samplesUntilGlideArrives(tone, 10 * int64_t(kGeneratorRate)), GetParam().expectedSamples);
    EXPECT_NEAR(tone.currentFrequency(), 2000.0f, 0.01f);
}

// The duration counts only in whole seconds: 999 ms arrives on sample 1 like 0 ms, and 2500 ms
// lasts 2 s, which is 88200 samples.
INSTANTIATE_TEST_SUITE_P(Durations, ToneGlideLength,
                         testing::Values(GlideCase{0, 1}, GlideCase{999, 1}, GlideCase{1000, 44100},
                                         GlideCase{2500, 2 * 44100}, GlideCase{6000, 6 * 44100}));

TEST(ToneGenerator, IsSilentUntilTheFirstGlide)
{
    ToneGenerator tone(kGeneratorRate);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(tone.nextSample(), 0.0f);
    // Before any glide there is no frequency, and the samples are exact zeros.
    EXPECT_EQ(tone.currentFrequency(), 0.0f);
}

TEST(ToneGenerator, RendersTheTargetFrequencyAtFullScale)
{
    ToneGenerator tone(kGeneratorRate);
    // A 0 ms glide takes effect on the first sample, so the whole second is measured at 1000 Hz.
    tone.glideTo(1000.0f, 0.0f);
    std::vector<float> samples(static_cast<size_t>(kGeneratorRate));
    for (float& sample : samples)
        sample = tone.nextSample();
    EXPECT_NEAR(ToneMeasurements::zeroCrossingFrequency(samples, 0, samples.size(), kGeneratorRate), 1000.0, 0.5);
    EXPECT_NEAR(ToneMeasurements::peak(samples, 0, samples.size()), 1.0f, 1e-3f);
}

TEST(ToneGenerator, LogarithmicGlidePassesTheGeometricMeanHalfway)
{
    ToneGenerator tone(kGeneratorRate);
    tone.glideTo(1000.0f, 0.0f);
    tone.nextPhase();  // arrive at 1000 Hz
    // 2000 ms is a whole 2 s, so the halfway point is sample 44100. The geometric mean there is
    // sqrt(1000 × 4000) = 2000 Hz.
    tone.glideTo(4000.0f, 2000.0f);
    std::vector<float> samples(static_cast<size_t>(2 * kGeneratorRate));
    for (float& sample : samples)
        sample = tone.nextSample();
    const size_t middle = size_t(kGeneratorRate);
    // The window spans ±441 samples around the middle, and the check allows 40 Hz for the glide's
    // change within it.
    const size_t half = 441;  // 10 ms around the middle
    EXPECT_NEAR(ToneMeasurements::zeroCrossingFrequency(samples, middle - half, middle + half, kGeneratorRate), 2000.0, 40.0);
}

TEST(ToneGenerator, LinearGlidePassesTheArithmeticMeanHalfway)
{
    ToneGenerator tone(kGeneratorRate);
    tone.setTransitionMode(TransitionMode::linear);
    tone.glideTo(1000.0f, 0.0f);
    tone.nextPhase();
    tone.glideTo(4000.0f, 2000.0f);
    for (int i = 0; i < int(kGeneratorRate); ++i)
        tone.nextPhase();
    // Halfway through the 2 s linear glide, the frequency is (1000 + 4000) / 2 = 2500 Hz.
    EXPECT_NEAR(tone.currentFrequency(), 2500.0f, 5.0f);
}

TEST(WhiteNoiseToneGenerator, IsUniformInMinusOneToOneAndStillFiresTheGlideCallback)
{
    WhiteNoiseToneGenerator noise(kGeneratorRate);
    int arrived = 0;
    noise.setShiftFinishedCallback([&] { ++arrived; });
    // Under the whole-second rule, the 1000 ms glide arrives within the 88200 samples read below,
    // so the callback must fire once.
    noise.glideTo(500.0f, 1000.0f);
    double sum = 0;
    double sumOfSquares = 0;
    // Two seconds of samples keep the estimates of the mean and mean square within 0.01.
    const int count = int(2 * kGeneratorRate);
    for (int i = 0; i < count; ++i) {
        const float value = noise.nextSample();
        ASSERT_GE(value, -1.0f);
        ASSERT_LT(value, 1.0f);
        sum += value;
        sumOfSquares += double(value) * value;
    }
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(sum / count, 0.0, 0.01);
    EXPECT_NEAR(sumOfSquares / count, 1.0 / 3.0, 0.01);  // variance of U(-1, 1)
}

TEST(PulseGenerator, CycleIsOnForHighSamplesPlusTwoAndOffForLowSamplesPlusTwo)
{
    PulseGenerator pulse(kGeneratorRate);
    // A cycle is 12789 + 2 on samples plus 19845 + 2 off samples, which is 32638 samples in all.
    EXPECT_EQ(pulse.highSamples(), 12789);
    EXPECT_EQ(pulse.lowSamples(), 19845);
    int64_t sample = 0;
    std::vector<int64_t> cycleEnds;
    // The callback records the 1-based sample on which each cycle ends.
    pulse.setCycleCompleteCallback([&] { cycleEnds.push_back(sample); });
    std::vector<float> envelope;
    // Three full cycles, so the third end falls on the last sample read.
    for (sample = 1; sample <= 3 * 32638; ++sample)
        envelope.push_back(pulse.nextEnvelope());
    ASSERT_EQ(cycleEnds.size(), 3u);
    EXPECT_EQ(cycleEnds[0], 32638);
    EXPECT_EQ(cycleEnds[1], 2 * 32638);

    // On segment: a 10 ms (441-sample) rise from silence, then exactly 1 up to sample 12791.
    EXPECT_LT(envelope[0], 1e-3f);
    EXPECT_NEAR(envelope[220], 0.25f, 0.01f);  // ((1 - cos(π/2)) / 2)² halfway through the fade
    // envelope[i] holds sample i + 1. The rise covers samples 1 to 441, so envelope[441] is the
    // first sample at full level.
    EXPECT_EQ(envelope[441], 1.0f);
    // envelope[12790] is sample 12791 = 12789 + 2, the last sample of the on segment.
    EXPECT_EQ(envelope[12790], 1.0f);
    // Off segment: a 10 ms fall, then exactly 0 up to the end of the cycle.
    EXPECT_GT(envelope[12791], 0.99f);
    EXPECT_EQ(envelope[12791 + 441], 0.0f);
    EXPECT_EQ(envelope[32637], 0.0f);
    // The next cycle starts from silence again.
    EXPECT_LT(envelope[32638], 1e-3f);
}

TEST(PulseGenerator, ResetStartsAnOnSegmentFromSilence)
{
    PulseGenerator pulse(kGeneratorRate);
    // 20000 samples lies past the on segment's 12791, inside the off segment.
    for (int i = 0; i < 20000; ++i)
        pulse.nextEnvelope();  // in the off segment
    pulse.reset();
    EXPECT_LT(pulse.nextEnvelope(), 1e-3f);
    for (int i = 0; i < 500; ++i)
        pulse.nextEnvelope();
    // After reset, 1 + 500 samples have been read, which is past the 441-sample rise, so the next
    // sample is exactly 1.
    EXPECT_EQ(pulse.nextEnvelope(), 1.0f);
}

TEST(Ramp, StaysAtItsEndValuesAfterTheFade)
{
    Ramp falling(kGeneratorRate);
    Ramp rising(kGeneratorRate);
    // 441 calls is 10 ms at 44100 Hz, the length of one fade.
    for (int i = 0; i < 441; ++i) {
        falling.fallingValue();
        rising.risingValue();
    }
    for (int i = 0; i < 100000; ++i) {
        // ASSERT_* stops at the first value that leaves its end level, rather than reporting
        // 100000 failures.
        ASSERT_EQ(falling.fallingValue(), 0.0f);
        ASSERT_EQ(rising.risingValue(), 1.0f);
    }
}
