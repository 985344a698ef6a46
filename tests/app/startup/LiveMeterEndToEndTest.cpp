/*
 * Runs the whole application against a private audio server. A looped sine tone is played into a
 * test sink whose source becomes the preferred input, and then the app is launched. The test waits
 * for the splash to hand over to the main screen and for the window to become active. It then
 * reads the circle gauge's integer labels, first at a quiet amplitude and then at one ten times
 * larger. It checks that the reading rises by about twenty decibels and that min, max, average and
 * elapsed time agree with it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/AppStartup.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "meter/snmMainViewController.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioSession.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"
#include "ui/Label.h"

namespace {

// Gives -1 when the text is not an integer, for example while the label is still empty, so the ">
// 0" wait keeps polling instead of reading a zero.
int labelValue(const Label* label)
{
    bool ok = false;
    const int value = label->text().toInt(&ok);
    return ok ? value : -1;
}

/// The whole application on the private audio server: launch, splash, main screen, and the
/// gauge following a tone played into the measured input.
TEST(LiveMeterEndToEndTest, GaugeFollowsATonePlayedIntoTheInput)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("mainscreen"));
    ASSERT_TRUE(sink.isReady());
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.005, 441)));
    AudioSession::sharedInstance().setPreferredInput(sink.sourceName());

    // The unique_ptr owns the window that launch returns and deletes it when the test ends.
    const std::unique_ptr<Window> window(AppStartup::launch());

    snmMainViewController* screen = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            // Re-read on every poll: until the hand-over, the root or its top controller is not
            // the main screen, so the casts yield null and the wait goes on.
            auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
            screen = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
            return screen != nullptr;
        },
        15000))
        << "the splash hands over to the main screen";
    ASSERT_TRUE(TestSupport::waitUntil([] { return Application::shared().isActive(); }))
        << "the launched window is in front and focused";
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);

    // The quiet tone: the level settles.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return labelValue(gauge->lblCenter()) > 0; }, 10000));
    // Gives the level 2.5 seconds to settle before quiet is sampled, since every later check is
    // relative to it.
    TestSupport::spin(2500);
    const int quiet = labelValue(gauge->lblCenter());
    EXPECT_GT(quiet, 20);
    EXPECT_EQ(gauge->lblCenterTitle()->text(), QStringLiteral("dB-A"));

    // Twenty decibels louder: the current level and the maximum rise with it.
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    // The new amplitude is ten times the old (0.05 against 0.005), and 20·log10(10) = 20 dB.
    // Waiting only for +15 lets the rise be seen before the meter has fully settled.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return labelValue(gauge->lblCenter()) >= quiet + 15; }, 10000))
        << "quiet " << quiet << ", now " << labelValue(gauge->lblCenter());
    TestSupport::spin(1500);
    const int loud = labelValue(gauge->lblCenter());
    // Allows 4 dB either side of the expected 20 for rounding and settling.
    EXPECT_NEAR(loud - quiet, 20, 4);
    EXPECT_GE(labelValue(gauge->lblMax()), loud - 1);
    // One decibel of slack on max and min because the labels show rounded integers.
    EXPECT_LE(labelValue(gauge->lblMin()), quiet + 1);
    const int average = labelValue(gauge->lblAvg());
    // With integer labels, the two strict bounds mean the average lies between min and max
    // inclusive.
    EXPECT_GT(average, labelValue(gauge->lblMin()) - 1);
    EXPECT_LT(average, labelValue(gauge->lblMax()) + 1);
    EXPECT_NE(gauge->lblTime()->text(), QStringLiteral("00:00")) << "the elapsed time runs";
    EXPECT_TRUE(gauge->lblTime()->text().contains(QLatin1Char(':')));
}

}  // namespace
