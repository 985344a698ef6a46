#pragma once
#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

#include "startup/AppStartup.h"
#include "platform/device/DeviceProfile.h"
#include "shell/DeviceWindow.h"
#include "services/StoredSettingDefaults.h"
#include "engine/inputs/DeviceInputsService.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/RecorderTestDoubles.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/MainScreenState.h"
#include "meter/snmMainViewController.h"
#include "platform/application/Application.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "profiles/InputProfilesService.h"
#include "support/TestSupport.h"

/// The main screen in a phone-sized window, its navigation stack as the root, the application
/// active. The measurement controller talks to a recording spectrum container (no audio): the
/// tests feed it levels through its level handlers. A fake clock drives the measuring tick.
class MainScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setString(QStringLiteral("NO"), QStringLiteral("runAtStartup"));
        StoredSettingDefaults::applyAtLaunch(UserDefaults::standard(), DeviceProfile::current());
        AppStartup::registerComponents();
        registerTestScenes();
        SpectrumWrapper::registerSpectrumObject([this] { return &container; });
        MainScreenState::setClockForTesting([this] { return now; });
        // Profiles stay out of the way: an offer for an input on the test server, a few seconds
        // after the screen loads, would cover what these tests look at.
        InputProfilesService::sharedService().setIgnoreProfiles(true);
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);  // answered in onboarding: the main screen asks nothing
        showMainScreen();
    }

    void TearDown() override { window.reset(); }

    /// Scenes a test puts in place of the application's own, registered after start-up's.
    virtual void registerTestScenes() {}

    void showMainScreen()
    {
        window = std::make_unique<Window>();
        DeviceWindow::bind(window.get());  // the device's size and safe-area insets
        ViewController* navigation = Storyboard::storyboardWithName(QStringLiteral("Main"))->instantiateInitialViewController();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        Application::shared().transitionTo(ApplicationState::Active);
        screen = static_cast<snmMainViewController*>(static_cast<NavigationController*>(navigation)->topViewController());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; }));
        // Other test programs share the audio server and plug virtual microphones in and out;
        // the screen's new-input offer for them (tested with the profiles) would cover what
        // these tests look at, and starting to measure stops ignoring profiles.
        NotificationCenter::defaultCenter().removeObserver(screen, DeviceInputsService::NewExternalInputNotification);
    }

    /// Starts measuring and waits until the recorder runs (microphone permission granted).
    void startMeasuring()
    {
        screen->startRecording();
        ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    }

    /// The reading the recorder shows from now on.
    void setLevel(int level) { snmRecorder::sharedInstance().setCalibratedValue(level); }

    void advanceClock(double seconds) { now = now.addMSecs(qint64(seconds * 1000)); }

    QDateTime now = QDateTime(QDate(2026, 1, 5), QTime(10, 0));
    RecordingSpectrumContainer container;
    std::unique_ptr<Window> window;
    snmMainViewController* screen = nullptr;
};
