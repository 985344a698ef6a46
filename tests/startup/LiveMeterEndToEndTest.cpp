#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QMessageBox>

#include "startup/AppStartup.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/MainScreenState.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "meter/snmMainViewController.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioSession.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/MeterTicks.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"
#include "ui/Label.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace {

int labelValue(const Label* label)
{
    bool ok = false;
    const int value = label->text().toInt(&ok);
    return ok ? value : -1;
}

/// The label's reading once the level has settled: the meter has read the level often enough
/// to hold nothing from before the wait, and the main screen has shown a reading since.
/// Counted by the meter's ticks, so a busy machine only takes longer.
int settledValue(const Label* label)
{
    TestSupport::waitForMeterTicks();
    const QDateTime shownBefore = MainScreenState::shared().lastTickDate;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return MainScreenState::shared().lastTickDate != shownBefore; }))
        << "the main screen stopped showing readings";
    return labelValue(label);
}

/// Launches the whole application measuring `sink`'s tone; answers the main screen.
snmMainViewController* launchMeasuring(PulseTestSink& sink, std::unique_ptr<Window>& window)
{
    AudioSession::sharedInstance().setPreferredInput(sink.sourceName());
    UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));  // onboarded: straight to the main screen
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);  // answered in onboarding: the main screen asks nothing
    window.reset(AppStartup::launch());
    snmMainViewController* screen = nullptr;
    const bool shown = TestSupport::waitUntil(
        [&] {
            auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
            screen = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
            return screen != nullptr;
        },
        30000);
    return shown ? screen : nullptr;
}

/// The whole application on the private audio server: launch, splash, main screen, and the
/// gauge following a tone played into the measured input.
TEST(LiveMeterEndToEndTest, GaugeFollowsATonePlayedIntoTheInput)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("mainscreen"));
    ASSERT_TRUE(sink.isReady());
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.005, 441)));
    std::unique_ptr<Window> window;
    snmMainViewController* screen = launchMeasuring(sink, window);
    ASSERT_NE(screen, nullptr) << "the splash hands over to the main screen";
    ASSERT_TRUE(TestSupport::waitUntil([] { return Application::shared().isActive(); }))
        << "the launched window is in front and focused";
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);

    // The quiet tone: the level settles.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return labelValue(gauge->lblCenter()) > 0; }));
    const int quiet = settledValue(gauge->lblCenter());
    EXPECT_GT(quiet, 20);
    EXPECT_EQ(gauge->lblCenterTitle()->text(), QStringLiteral("dB-A"));

    // Twenty decibels louder: the current level and the maximum rise with it.
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return labelValue(gauge->lblCenter()) >= quiet + 15; }))
        << "quiet " << quiet << ", now " << labelValue(gauge->lblCenter());
    const int loud = settledValue(gauge->lblCenter());
    EXPECT_NEAR(loud - quiet, 20, 4);
    EXPECT_GE(labelValue(gauge->lblMax()), loud - 1);
    EXPECT_LE(labelValue(gauge->lblMin()), quiet + 1);
    const int average = labelValue(gauge->lblAvg());
    EXPECT_GT(average, labelValue(gauge->lblMin()) - 1);
    EXPECT_LT(average, labelValue(gauge->lblMax()) + 1);
    EXPECT_NE(gauge->lblTime()->text(), QStringLiteral("00:00")) << "the elapsed time runs";
    EXPECT_TRUE(gauge->lblTime()->text().contains(QLatin1Char(':')));
}

/// A desktop user works in other windows and in the application's own dialogs while it
/// measures: the measurement, its record and its maximum carry on.
TEST(LiveMeterEndToEndTest, MeasuringGoesOnWhileAnotherWindowOrTheApplicationsDialogHasTheFocus)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("focus"));
    ASSERT_TRUE(sink.isReady());
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    std::unique_ptr<Window> window;
    snmMainViewController* screen = launchMeasuring(sink, window);
    ASSERT_NE(screen, nullptr);
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return labelValue(gauge->lblMax()) > 0 && snmRecorder::sharedInstance().isActive(); }));
    const QString record = snmRecorder::sharedInstance().currentRecordName();
    ASSERT_FALSE(record.isEmpty());
    const int maximum = labelValue(gauge->lblMax());

    // A louder burst sets a maximum that a reset would lose.
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.5, 441)));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return labelValue(gauge->lblMax()) >= maximum + 15; }));
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.05, 441)));
    const int burst = labelValue(gauge->lblMax());

    QWidget otherApplication;
    otherApplication.resize(200, 200);
    otherApplication.show();
    otherApplication.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == &otherApplication; }));
    QMessageBox ownDialog(QMessageBox::Information, QStringLiteral("Sonarium"), QStringLiteral("A dialog"), QMessageBox::Ok, window.get());
    ownDialog.open();
    ownDialog.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == &ownDialog; }));

    // Long enough for a stop, a restart and a reset to have shown (the restart comes 0.2 s after
    // becoming active again): wait for the elapsed time to move on by two seconds.
    const QString elapsedBefore = gauge->lblTime()->text();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gauge->lblTime()->text() != elapsedBefore; }));
    const QString elapsedAfter = gauge->lblTime()->text();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gauge->lblTime()->text() != elapsedAfter; }));
    ownDialog.close();
    window->activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == window.get(); }));
    const QString elapsedBack = gauge->lblTime()->text();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gauge->lblTime()->text() != elapsedBack; }));

    EXPECT_TRUE(snmRecorder::sharedInstance().isActive());
    EXPECT_EQ(snmRecorder::sharedInstance().currentRecordName(), record) << "the unsaved record is kept";
    EXPECT_GE(labelValue(gauge->lblMax()), burst) << "the maximum is not reset";
}

/// The screen saver is held off while a measurement runs in front, and only then: a window
/// merely left open lets the screen blank.
TEST(LiveMeterEndToEndTest, TheScreenSaverIsHeldOffOnlyWhileMeasuring)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("screensaver"));
    ASSERT_TRUE(sink.isReady());
    std::unique_ptr<Window> window;
    ASSERT_NE(launchMeasuring(sink, window), nullptr);
    snmRecorder& recorder = snmRecorder::sharedInstance();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive() && Application::shared().isActive(); }));
    EXPECT_TRUE(Application::shared().isHoldingScreenSaverOff());

    recorder.stopRecording();
    EXPECT_FALSE(Application::shared().isHoldingScreenSaverOff()) << "the window is in front, but nothing is measured";
    recorder.startMetering();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive(); }));
    EXPECT_TRUE(Application::shared().isHoldingScreenSaverOff());
}

}  // namespace
