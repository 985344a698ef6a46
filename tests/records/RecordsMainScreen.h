#pragma once
// The app's main screen launched for the records tests that measure real audio: the stored
// settings of a launch that measures in dB-A without asking for a place, then the screen in a
// phone-sized window, measuring.
#include <memory>

#include "engine/recorder/snmRecorder.h"
#include "meter/snmMainViewController.h"
#include "platform/application/Application.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/location/LocationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "services/StoredSettingDefaults.h"
#include "startup/AppStartup.h"
#include "support/TestSupport.h"

namespace RecordsTest {

/// Stored settings as a launch finds them: the app's defaults, no measuring started by itself,
/// the dB-A weighting; and no place source. Before the audio input is set up.
inline void applyMeasuringLaunchSettings()
{
    LocationManager::setSourceFactory([](QObject*) { return nullptr; });
    UserDefaults& store = UserDefaults::standard();
    store.setString("NO", "runAtStartup");
    StoredSettingDefaults::applyAtLaunch(store, DeviceProfile::current());
    store.setString("dB-A", "weighting");
}

/// Registers the app's components as a launch does, notifications answered in onboarding (the
/// main screen asks nothing).
inline void registerLaunchComponents()
{
    AppStartup::registerComponents();
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
}

/// Shows the main screen in `window` (made here, phone sized), the application active. Answers
/// the screen once it has appeared, null when it did not.
inline snmMainViewController* showMainScreen(std::unique_ptr<Window>& window)
{
    window = std::make_unique<Window>();
    window->resize(DeviceProfile::current().mainScreenBounds().toSize());
    ViewController* navigation = Storyboard::storyboardWithName("Main")->instantiateInitialViewController();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    Application::shared().transitionTo(ApplicationState::Active);
    auto* screen = static_cast<snmMainViewController*>(static_cast<NavigationController*>(navigation)->topViewController());
    if (!TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; }))
        return nullptr;
    return screen;
}

/// Registers the components, shows the main screen and starts measuring. Answers the screen once
/// it has appeared and the recorder runs, null when either did not happen.
inline snmMainViewController* launchMainScreenMeasuring(std::unique_ptr<Window>& window)
{
    registerLaunchComponents();
    snmMainViewController* screen = showMainScreen(window);
    if (!screen)
        return nullptr;
    screen->startRecording();
    return TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }) ? screen : nullptr;
}

}  // namespace RecordsTest
