/*
 * Runs the whole application against a private audio server with a looped 1 kHz tone as its input,
 * once per device profile listed in the instantiation. SetUp marks onboarding as finished and
 * notifications as denied before launching, so the navigation stack's top is the main meter
 * screen. It then waits until the application and the shared recorder are active. The tests turn
 * the device to landscape so the analyser takes the shared spectrum, compare its readouts with the
 * meter's and grab screenshots per mode and colour scheme. They then turn back to portrait, where
 * the recorder is the spectrum's delegate again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <memory>

#include "startup/AppStartup.h"
#include "platform/device/DeviceOrientation.h"
#include "platform/device/DeviceProfile.h"
#include "shell/snmAppDelegate.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenView.h"
#include "meter/snmMainViewController.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "profiles/InputProfilesTableViewController.h"
#include "platform/views/Window.h"
#include "spectrum/AnalyserScreenView.h"
#include "spectrum/SideMenuContainer.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "support/MeterTicks.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace {

/// The number a readout starts with ("62 dB-A", "Peak: 1001Hz" -> 1001); -1000 when none.
int leadingNumber(const QString& text)
{
    // Collects the first run of digits; a minus is accepted only as its first character. "Peak:
    // 1001Hz" skips the letters and stops at 'H', giving 1001. "-- dB-A" collects "-" and stops at
    // the second dash, so toInt fails and -1000 comes back.
    QString digits;
    for (QChar c : text) {
        if (c.isDigit() || (c == QLatin1Char('-') && digits.isEmpty()))
            digits += c;
        else if (!digits.isEmpty())
            break;
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : -1000;
}

/// Grabs go to $SONARIUM_SHOTS_DIR (to be looked at by eye), else to the test's own temporary
/// folder, and must not be one flat colour.
void grabAndCheck(QWidget* window, const QString& name)
{
    // The environment variable wins when set; otherwise a shots folder under the temporary path is
    // created.
    const QString folder = qEnvironmentVariable("SONARIUM_SHOTS_DIR", QDir::tempPath() + QStringLiteral("/shots"));
    QDir().mkpath(folder);
    const QImage image = window->grab().toImage();
    image.save(QStringLiteral("%1/%2.png").arg(folder, name));
    // Sampling every 7th pixel in both directions; more than 20 distinct colours count as a drawn
    // screen.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20) << qPrintable(name) << " looks empty";
}

/// The whole application on the private audio server, a 1 kHz tone playing into the input,
/// on the device of the parameter.
class AnalyserLive : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Audio server, sink and tone must exist before launch so the recorder opens the sink's
        // source from the start.
        SONARIUM_REQUIRE_AUDIO_SERVER();
        sink = std::make_unique<PulseTestSink>(QStringLiteral("analyser"));
        ASSERT_TRUE(sink->isReady());
        ASSERT_TRUE(sink->playLooped(PulseTestSink::sine(1000, 0.05, 441)));
        AudioSession::sharedInstance().setPreferredInput(sink->sourceName());
        // The device profile is set before launch so the first layout uses it.
        DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam())));
        UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));  // onboarded: straight to the main screen
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);  // answered in onboarding: the main screen asks nothing
        window.reset(AppStartup::launch());
        // The lambda stores the top controller in screen as it polls, so screen is valid once the
        // wait succeeds.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] {
                auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
                screen = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
                return screen != nullptr;
            }));
        ASSERT_TRUE(TestSupport::waitUntil([] { return Application::shared().isActive() && snmRecorder::sharedInstance().isActive(); }));
        analyser = qobject_cast<ViewControllerSpectrum*>(snmAppDelegate::sharedDelegate().analyzerVC());
        ASSERT_NE(analyser, nullptr);
    }

    void TearDown() override { window.reset(); }

    /// The main screen's settled reading of the tone in `weighting`.
    int meterReading(const QString& weighting)
    {
        // Switches the main screen's weighting and waits for meter ticks, so the recorder's
        // calibrated value reflects the tone in that weighting.
        screen->setWeighting(weighting);
        TestSupport::waitForMeterTicks();
        return snmRecorder::sharedInstance().calibratedValue();
    }

    std::unique_ptr<PulseTestSink> sink;
    std::unique_ptr<Window> window;
    snmMainViewController* screen = nullptr;
    ViewControllerSpectrum* analyser = nullptr;
};

TEST_P(AnalyserLive, ShowsTheToneInEveryModeAndAgreesWithTheMeter)
{
    // Spaces become underscores for file names: "iPhone 12" gives "iPhone_12".
    const QString device = QString::fromLatin1(GetParam()).replace(QLatin1Char(' '), QLatin1Char('_'));
    // A QMap iterates in key order, so the comparison runs dB-A, dB-C, dB-Z.
    QMap<QString, int> meter;
    for (const char* weighting : {"dB-A", "dB-C", "dB-Z"})
        meter[QString::fromLatin1(weighting)] = meterReading(QString::fromLatin1(weighting));

    DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->scene()->contView->isVisible(); }));
    EXPECT_GT(window->width(), window->height()) << "the interface turned";
    EXPECT_EQ(snmSpectrum::sharedInstance().delegate(), analyser) << "the analyser receives the live levels";

    // The same signal reads the same on both screens, weighting by weighting. The analyser's
    // readout is written on every tick of the meter, which goes on measuring behind it.
    for (auto it = meter.cbegin(); it != meter.cend(); ++it) {
        analyser->setWeighting(it.key());
        // Waiting for the new suffix keeps the number read below from belonging to the previous
        // weighting.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return analyser->lblFloatingRight()->text().endsWith(it.key()); }));
        ASSERT_NO_FATAL_FAILURE(TestSupport::waitForMeterTicks());
        // The analyser may differ from the meter's settled reading by at most 1.
        EXPECT_NEAR(leadingNumber(analyser->lblFloatingRight()->text()), it.value(), 1) << qPrintable(it.key());
    }

    struct Mode {
        const char* name;
        std::function<void()> enter;
        bool showsPeak;  // the spectrograph hides the peak readout
    };
    // Returns a mode entry that stores the octave fraction first, so switchToOctaveMode reads it.
    const auto octave = [&](const char* fraction) {
        return [this, fraction] {
            UserDefaults::standard().setString(QString::fromLatin1(fraction), QStringLiteral("OCTAVE_TYPE"));
            analyser->switchToOctaveMode();
        };
    };
    const Mode modes[] = {{"fft", [&] { analyser->switchToFFTMode(); }, true},
                          {"octave1", octave("octaveFull"), true},
                          {"octave3", octave("octave3"), true},
                          {"octave6", octave("octave6"), true},
                          {"spectrograph", [&] { analyser->switchToSpectrographMode(); }, false}};
    for (const Mode& mode : modes) {
        mode.enter();
        if (!mode.showsPeak) {
            // The spectrograph has no peak readout, so it is only given time to draw and then
            // grabbed.
            TestSupport::spin(2500);  // a few seconds of columns
            grabAndCheck(window.get(), QStringLiteral("%1-dark-%2").arg(device, QString::fromLatin1(mode.name)));
            continue;
        }
        // Clearing the label means the wait only succeeds on text written in the new mode.
        analyser->lblFloatingLeft()->setText(QString());
        // The peak of a 1 kHz tone, within a band or a bin of the mode's resolution.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !analyser->lblFloatingLeft()->text().isEmpty(); })) << mode.name;
        ASSERT_NO_FATAL_FAILURE(TestSupport::waitForMeterTicks()) << mode.name;
        // mid(6) drops "Peak: "; a peak between 700 and 1420 Hz is accepted for the tone.
        const int peak = leadingNumber(analyser->lblFloatingLeft()->text().mid(6));
        EXPECT_GT(peak, 700) << mode.name;
        EXPECT_LT(peak, 1420) << mode.name;
        grabAndCheck(window.get(), QStringLiteral("%1-dark-%2").arg(device, QString::fromLatin1(mode.name)));
    }

    auto* container = SideMenuContainer::containing(analyser);
    ASSERT_NE(container, nullptr);
    analyser->switchToFFTMode();
    analyser->setWeighting(QStringLiteral("NC"));
    TestSupport::spin(800);
    grabAndCheck(window.get(), QStringLiteral("%1-dark-fft-nc").arg(device));
    // Opening and closing the right menu without animation gives a grab of the menu between them.
    container->rightRevealToggleAnimated(false);
    grabAndCheck(window.get(), QStringLiteral("%1-dark-menu").arg(device));
    container->setFrontViewPositionNormal(false);

    // The white scheme repeats every mode for screenshots only, without peak checks.
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kWhiteSchemeId));
    analyser->setWeighting(QStringLiteral("dB-A"));
    for (const Mode& mode : modes) {
        mode.enter();
        TestSupport::spin(1200);
        grabAndCheck(window.get(), QStringLiteral("%1-white-%2").arg(device, QString::fromLatin1(mode.name)));
    }
    container->rightRevealToggleAnimated(false);
    grabAndCheck(window.get(), QStringLiteral("%1-white-menu").arg(device));
    container->setFrontViewPositionNormal(false);

    // Turning back to portrait hides the analyser and hands the spectrum back to the recorder.
    DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->scene()->contView->isHidden(); }));
    EXPECT_EQ(snmSpectrum::sharedInstance().delegate(), &snmRecorder::sharedInstance());
}

TEST_P(AnalyserLive, TheProfilesListOpenedFromTheAnalyserGivesTheWholeWindowBack)
{
    auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
    ASSERT_NE(stack, nullptr);
    DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->scene()->contView->isVisible(); }));
    // The analyser's area is taken before the list opens, to compare with after the list closes.
    const QRect analyserArea = analyser->view()->geometry();

    analyser->openInputsView();  // what the current-input plank does
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !stack->isTransitioning() && qobject_cast<InputProfilesTableViewController*>(stack->topViewController()); }));
    EXPECT_FALSE(stack->isNavigationBarHidden()) << "the list has its bar with the way back";

    // Popping animated exercises the transition; both waits below require it to have ended.
    stack->popViewControllerAnimated(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !stack->isTransitioning() && stack->topViewController() == screen; }));
    EXPECT_TRUE(stack->isNavigationBarHidden()) << "no empty bar over the analyser";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return analyser->view()->geometry() == analyserArea; }));
    EXPECT_EQ(analyser->view()->geometry(), analyserArea) << "the analyser fills the window as before";
    // The main screen must sit at the window's origin again, with no bar above it.
    EXPECT_EQ(screen->view()->mapTo(window.get(), QPoint(0, 0)), QPoint(0, 0));

    DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->scene()->contView->isHidden(); }));
    EXPECT_TRUE(stack->isNavigationBarHidden());
    // In portrait the meter must fill the window's height.
    EXPECT_EQ(screen->view()->height(), window->height()) << "the meter gets the whole height back";
    grabAndCheck(window.get(), QStringLiteral("meter-after-profiles-from-analyser"));
}

TEST_P(AnalyserLive, MeasuringStartedAgainFromTheAnalyserKeepsItsReadoutsLive)
{
    DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->scene()->contView->isVisible(); }));
    // Stopping and restarting from the analyser's button must leave the analyser as delegate, and
    // the recorder must log the tone the analyser shows.
    Button* startStop = analyser->btnStartStop();
    EXPECT_TRUE(startStop->isSelected()) << "measuring runs: the button offers stop";
    startStop->click();  // stop
    ASSERT_TRUE(TestSupport::waitUntil([] { return !snmRecorder::sharedInstance().isActive(); }));
    ASSERT_FALSE(startStop->isSelected());

    startStop->click();  // the main screen starts measuring anew
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return startStop->isSelected(); }));
    TestSupport::spin(300);
    EXPECT_EQ(snmSpectrum::sharedInstance().delegate(), analyser) << "the analyser in front keeps the levels";
    // Clearing both labels makes the wait require readouts written after the restart.
    analyser->lblFloatingRight()->setText(QString());
    analyser->lblFloatingLeft()->setText(QString());
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return !analyser->lblFloatingRight()->text().isEmpty() && !analyser->lblFloatingLeft()->text().isEmpty(); }))
        << "the level and peak readouts follow the measurement";
    // The record started here logs the tone, not 0 dB, while the analyser keeps the levels.
    const int shown = leadingNumber(analyser->lblFloatingRight()->text());
    // The recorder's value may differ from the analyser's by 2 at most, and the wait lets it catch
    // up.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return std::abs(snmRecorder::sharedInstance().calibratedValue() - shown) <= 2; }))
        << "recorder " << snmRecorder::sharedInstance().calibratedValue() << ", analyser " << shown;
    // A peak reading above 20 shows the record took real levels.
    EXPECT_GT(snmRecorder::sharedInstance().getReadings().value(QStringLiteral("peak")).toInt(), 20);

    DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->scene()->contView->isHidden(); }));
    EXPECT_EQ(snmSpectrum::sharedInstance().delegate(), &snmRecorder::sharedInstance());
}

// Each test runs once per listed device profile.
INSTANTIATE_TEST_SUITE_P(Devices, AnalyserLive, testing::Values("iPhone 12", "iPhone 8"));

}  // namespace
