// The tracking controller rendered offline: the level follows the button at 10 dB/s, the tone
// follows the route of frequencies, it reaches only the ear under test, and the clock ends the
// test once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FakeHearingClock.h"
#include "ToneMeasurements.h"
#include "hearing/Iso226.h"
#include "hearing/NativeTestController.h"
#include "platform/audio/OfflineToneOutput.h"
#include "platform/foundation/Localization.h"

namespace {

constexpr double kTrackingRate = 44100.0;
constexpr size_t kPulseCycle = 32638;
constexpr size_t kPulseOn = 12791;

struct OfflineTest {
    explicit OfflineTest(TestEar ear, uint32_t bufferFrames = 512)
    {
        auto made = std::make_unique<OfflineToneOutput>(kTrackingRate, 2, bufferFrames);
        output = made.get();
        controller = std::make_unique<NativeTestController>(ear, std::move(made));
    }
    void seconds(double s) { output->renderFrames(uint64_t(std::llround(s * kTrackingRate))); }

    std::shared_ptr<FakeHearingClock> clock = FakeHearingClock::install();
    OfflineToneOutput* output = nullptr;
    std::unique_ptr<NativeTestController> controller;
};

struct FinishCounter : TestControllerDelegate {
    void testFinished() override { ++count; }
    void testOutputFailed(const QString& reason) override { failures.append(reason); }
    int count = 0;
    QStringList failures;
};

/// The route as an independent model: each entry glides exponentially from the previous target
/// over the whole seconds of its time; answers the frequency `t` seconds into a pass.
double routeFrequencyAt(double t)
{
    double previous = 1000.0;
    double start = 0.0;
    for (const auto& entry : NativeTestController::kTestQueue) {
        const double length = std::floor(entry.glideMs / 1000.0);
        if (t < start + length)
            return previous * std::pow(entry.frequencyHz / previous, (t - start) / length);
        start += length;
        previous = entry.frequencyHz;
    }
    return previous;
}

}  // namespace

TEST(TrackingController, RouteIsOneHundredFortyTwoSecondsFromOneKilohertzThroughTwelveAndBack)
{
    double seconds = 0;
    for (const auto& entry : NativeTestController::kTestQueue)
        seconds += std::floor(entry.glideMs / 1000.0);
    EXPECT_EQ(seconds, 142.0);
    EXPECT_NEAR(routeFrequencyAt(40.0), 12000.0, 1e-6);
    EXPECT_NEAR(routeFrequencyAt(110.0), 125.0, 1e-6);
}

TEST(TrackingController, RendersNothingAndAnswersNoResultBeforeStart)
{
    OfflineTest test(TestEar::Left);
    EXPECT_TRUE(test.controller->getResult().isEmpty());
    EXPECT_FALSE(test.controller->isRunning());
    EXPECT_EQ(test.output->renderFrames(1024), 0u);
}

TEST(TrackingController, FirstResultRoundsBeforeTruncating)
{
    OfflineTest test(TestEar::Left);
    test.controller->startTest();
    const QVariantMap result = test.controller->getResult();
    // The sounding frequency is 1000 Hz within float error (999.9999 or 1000.0001): rounding to
    // two decimals first keeps it 1000, and 20·log10(0.01f) = -40.0000002 gives -40.
    EXPECT_EQ(result.value("frequency").toLongLong(), 1000);
    EXPECT_EQ(result.value("gain").toLongLong(), -40);
    EXPECT_EQ(result.value("timestamp").toDouble(), double(test.clock->now().toMSecsSinceEpoch()) / 1000.0);
}

TEST(TrackingController, LevelRisesTenDecibelsPerSecondReleasedAndFallsHeld)
{
    OfflineTest test(TestEar::Left);
    test.controller->startTest();
    // The first buffer carries the whole 0-phon contour level at 1 kHz (the route starts there
    // and stays for 5 s).
    const double contour = Iso226().thresholdWeightAt(1000.0f);
    test.seconds(1.0);
    double expected = ToneMeasurements::dB(0.01) + contour + 10.0;
    EXPECT_NEAR(ToneMeasurements::dB(test.controller->currentGainValue()), expected, 0.05);

    test.controller->setIsResponding(true);
    test.seconds(2.0);
    expected -= 20.0;
    EXPECT_NEAR(ToneMeasurements::dB(test.controller->currentGainValue()), expected, 0.05);

    // What was rendered shows the same: one pulse later the peak is 7.4 dB lower (0.74 s).
    test.controller->setIsResponding(false);
    test.output->clearRendered();
    test.seconds(4.0 * kPulseCycle / kTrackingRate);
    const auto& left = test.output->rendered(0);
    const double firstPeak = ToneMeasurements::dB(ToneMeasurements::peak(left, 0, kPulseCycle));
    const double secondPeak = ToneMeasurements::dB(ToneMeasurements::peak(left, kPulseCycle, 2 * kPulseCycle));
    // The pulse phase is not aligned with the render start; compare the level at the same
    // place of consecutive cycles through their peaks.
    EXPECT_NEAR(secondPeak - firstPeak, 10.0 * kPulseCycle / kTrackingRate, 0.3);
}

TEST(TrackingController, GainStaysBetweenTheTwentyFourBitFloorAndFullScale)
{
    OfflineTest test(TestEar::Right);
    test.controller->startTest();
    test.seconds(4.5);  // still at 1 kHz, so no contour shift since the first buffer
    EXPECT_EQ(test.controller->currentGainValue(), 1.0f);
    test.controller->setIsResponding(true);
    test.seconds(20.0);  // 200 dB down, whatever the contour adds on the way
    EXPECT_EQ(test.controller->currentGainValue(), NativeTestController::kNoiseFloor24Bit);
}

struct EarChannelCase {
    TestEar ear;
    int toneChannel;  // -1: both
};

class TrackingEarChannels : public testing::TestWithParam<EarChannelCase> {};

TEST_P(TrackingEarChannels, ToneReachesOnlyTheEarUnderTest)
{
    OfflineTest test(GetParam().ear);
    test.controller->startTest();
    test.seconds(5.0);
    const auto& left = test.output->rendered(0);
    const auto& right = test.output->rendered(1);
    // The seventh on segment (4.44 s to 4.73 s): still at 1 kHz, at full scale by then.
    const size_t begin = 6 * kPulseCycle + 1000;
    const size_t end = 6 * kPulseCycle + kPulseOn - 1000;
    if (GetParam().toneChannel < 0) {
        EXPECT_EQ(left, right);
        EXPECT_GT(ToneMeasurements::peak(left, begin, end), 0.99f);
        return;
    }
    const auto& tone = GetParam().toneChannel == 0 ? left : right;
    const auto& other = GetParam().toneChannel == 0 ? right : left;
    EXPECT_GT(ToneMeasurements::peak(tone, begin, end), 0.99f);
    EXPECT_NEAR(ToneMeasurements::zeroCrossingFrequency(tone, begin, end, kTrackingRate), 1000.0, 1.0);
    // The other ear hears only noise at 2^-24 × 10 (about -124.5 dBFS), never silence.
    const float otherPeak = ToneMeasurements::peak(other, 0, other.size());
    EXPECT_GT(otherPeak, 0.0f);
    EXPECT_LE(otherPeak, NativeTestController::kNoiseFloor24Bit * 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Ears, TrackingEarChannels,
                         testing::Values(EarChannelCase{TestEar::Left, 0}, EarChannelCase{TestEar::Right, 1},
                                         EarChannelCase{TestEar::Both, -1}));

TEST(TrackingController, OneEarOnAMonoOutputWritesNothing)
{
    auto made = std::make_unique<OfflineToneOutput>(kTrackingRate, 1, 512);
    OfflineToneOutput* output = made.get();
    auto clock = FakeHearingClock::install();
    NativeTestController controller(TestEar::Left, std::move(made));
    controller.startTest();
    output->renderFrames(44100);
    EXPECT_EQ(ToneMeasurements::peak(output->rendered(0), 0, 44100), 0.0f);
}

TEST(TrackingController, ToneFollowsTheRouteAndWrapsAfterOnePass)
{
    OfflineTest test(TestEar::Right, 256);
    test.controller->startTest();
    test.seconds(150.0);
    const auto& right = test.output->rendered(1);
    int measured = 0;
    for (size_t cycle = 0; (cycle + 1) * kPulseCycle < right.size(); ++cycle) {
        // The middle of each on segment, away from the fades.
        const size_t begin = cycle * kPulseCycle + 1000;
        const size_t end = cycle * kPulseCycle + kPulseOn - 1000;
        const double t = (begin + end) / 2.0 / kTrackingRate;
        const double expected = routeFrequencyAt(t < 142.0 ? t : t - 142.0);
        const double frequency = ToneMeasurements::zeroCrossingFrequency(right, begin, end, kTrackingRate);
        ASSERT_NEAR(frequency / expected, 1.0, 0.02) << "at " << t << " s";
        ++measured;
    }
    EXPECT_GT(measured, 200);
    // 8 s into the second pass: 5 s at 1 kHz (entry 1) done, gliding towards entry 2.
    EXPECT_EQ(test.controller->testQueueIndex(), 2);
}

TEST(TrackingController, ClockEndsTheTestOnceAfterOneHundredFiftySecondsOfPlaying)
{
    OfflineTest test(TestEar::Left);
    FinishCounter finished;
    test.controller->setTestDelegate(&finished);
    test.controller->startTest();
    ASSERT_TRUE(test.controller->isRunning());
    test.clock->advance(60'000);
    test.controller->pauseTest();
    EXPECT_FALSE(test.output->isRunning());
    test.clock->advance(600'000);  // paused time does not count
    EXPECT_EQ(test.controller->currentTestDuration(), 60);
    EXPECT_FLOAT_EQ(test.controller->getProgress(), 0.4f);
    test.controller->resumeTest();
    test.clock->advance(89'000);
    EXPECT_EQ(finished.count, 0);
    test.clock->advance(1'000);
    EXPECT_EQ(finished.count, 1);
    EXPECT_FALSE(test.controller->isRunning());
    EXPECT_FALSE(test.output->isRunning());
    EXPECT_EQ(test.controller->currentTestDuration(), 0);
    EXPECT_EQ(test.controller->testQueueIndex(), 0);
    test.clock->advance(600'000);
    EXPECT_EQ(finished.count, 1);
}

TEST(TrackingController, StoppingAlsoStopsTheClockSoNoFinishArrivesLater)
{
    OfflineTest test(TestEar::Left);
    FinishCounter finished;
    test.controller->setTestDelegate(&finished);
    test.controller->startTest();
    test.controller->stopTest();
    EXPECT_FALSE(test.controller->isRunning());
    test.clock->advance(200'000);
    EXPECT_EQ(finished.count, 0);
}

TEST(TrackingController, RefusedOutputLeavesTheTestStoppedWithoutAClock)
{
    auto made = std::make_unique<OfflineToneOutput>();
    made->refuseStart(QStringLiteral("no audio server"));
    OfflineToneOutput* output = made.get();
    auto clock = FakeHearingClock::install();
    FinishCounter finished;
    NativeTestController controller(TestEar::Left, std::move(made));
    controller.setTestDelegate(&finished);
    controller.startTest();
    EXPECT_FALSE(controller.isRunning());
    clock->advance(200'000);
    EXPECT_EQ(finished.count, 0);
    // The delegate hears the reason in the user's language, not the output's detail.
    EXPECT_EQ(finished.failures, QStringList{Localization::localizedString(QStringLiteral("hearing_test.output.reason.refused"))});

    // A refused resume leaves it paused too; once the output plays, the clock runs.
    controller.resumeTest();
    EXPECT_FALSE(controller.isRunning());
    output->refuseStart({});
    controller.resumeTest();
    EXPECT_TRUE(controller.isRunning());
}

TEST(TrackingController, OutputFailingMidTestStopsTheClockAndTellsTheDelegateOnce)
{
    OfflineTest test(TestEar::Left);
    FinishCounter finished;
    test.controller->setTestDelegate(&finished);
    test.controller->startTest();
    test.clock->advance(40'000);
    ASSERT_EQ(test.controller->currentTestDuration(), 40);
    test.output->failWhileRunning(QStringLiteral("The audio server ended the tone stream"));
    EXPECT_FALSE(test.controller->confirmPlaying());
    EXPECT_FALSE(test.controller->isRunning());
    EXPECT_EQ(test.controller->currentTestDuration(), 40);  // the failed second does not count
    test.clock->advance(200'000);
    EXPECT_EQ(finished.count, 0);
    EXPECT_EQ(finished.failures, QStringList{Localization::localizedString(QStringLiteral("hearing_test.output.reason.ended"))});
    EXPECT_EQ(test.output->state(), ToneOutputState::Stopped);

    // Playing again, the clock goes on.
    test.controller->resumeTest();
    EXPECT_TRUE(test.controller->confirmPlaying());
    test.clock->advance(110'000);
    EXPECT_EQ(finished.count, 1);
}

TEST(TrackingController, ResetReturnsGainTimeAndRouteToTheirStart)
{
    OfflineTest test(TestEar::Left);
    test.controller->startTest();
    test.seconds(12.0);
    test.clock->advance(12'000);
    ASSERT_GT(test.controller->testQueueIndex(), 1);
    test.controller->resetTest();
    EXPECT_EQ(test.controller->currentGainValue(), NativeTestController::kInitialGain);
    EXPECT_EQ(test.controller->currentTestDuration(), 0);
    EXPECT_EQ(test.controller->testQueueIndex(), 0);
}
