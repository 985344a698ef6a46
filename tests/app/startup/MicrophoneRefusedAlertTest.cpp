/*
 * Launches the whole application as a user who finished onboarding, refused the microphone and
 * already answered the notification question. The app goes straight to the main screen and shows
 * the refusal alert with no other prompt. A shared helper shows the window and waits first for the
 * main screen on top of the navigation stack, then for an AlertController as the current view
 * controller. One test checks the alert's localized title, message and two actions and closes it
 * with OK. The other puts fake launchers on the path, clicks Settings and checks that the sound
 * settings launcher ran, the stored permission was cleared and the alert closed.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QTest>

#include <memory>

#include "app/AppStartup.h"
#include "app/ViewControllerLookup.h"
#include "meter/snmMainViewController.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/FakeLaunchers.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace {

/// The whole application, as a new user who refuses the microphone meets it: the main screen
/// comes up, measuring cannot start, and the refusal is explained in an alert on top.
/// Launches the whole application as an onboarded user who refused the microphone and waits
/// for the refusal alert over the main screen; null (with a failure) when it does not come.
AlertController* launchAndWaitForTheRefusalAlert(const std::unique_ptr<Window>& window)
{
    // The window is shown here rather than by launch, and both waits below use the default
    // timeout.
    window->show();
    if (!TestSupport::waitUntil(
            [&] {
                auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
                return stack && dynamic_cast<snmMainViewController*>(stack->topViewController());
            })) {
        ADD_FAILURE() << "the splash hands over to the main screen";
        return nullptr;
    }
    // Stays null when the wait times out, so the caller's ASSERT_NE ends the test after the added
    // failure.
    AlertController* alert = nullptr;
    if (!TestSupport::waitUntil(
            [&] { return (alert = dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController())) != nullptr; }))
        ADD_FAILURE() << "the alert is presented on the screen in front";
    return alert;
}

// Both tests call this before AppStartup::launch, so the launch sees the stored refusal, the
// finished flow and the answered notification question.
void refuseTheMicrophoneAsAnOnboardedUser()
{
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));  // onboarded: straight to the main screen
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);  // answered in onboarding: the main screen asks nothing
}

TEST(MicrophoneRefusedAlert, LaunchWithTheMicrophoneRefusedShowsTheAlertOverTheMainScreen)
{
    refuseTheMicrophoneAsAnOnboardedUser();
    const std::unique_ptr<Window> window(AppStartup::launch());
    AlertController* alert = launchAndWaitForTheRefusalAlert(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), Localization::localizedString(QStringLiteral("permissionDeniedTitle")));
    EXPECT_EQ(alert->message(), Localization::localizedString(QStringLiteral("PermissionDeniedText")));
    // Action 0 is OK and action 1 is Settings; the click tests rely on this order.
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("OK"));
    EXPECT_EQ(alert->actions().at(1).title, Localization::localizedString(QStringLiteral("Settings")));

    // The buttons are clicked, and the screenshot taken, only after the fade-in, so the image
    // shows the whole alert.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window)) << "the alert has faded in";
    ASSERT_NE(alert->buttonForAction(0), nullptr);
    // mkpath also creates missing parents. The save result is not checked, so a failed screenshot
    // does not fail the test.
    QDir().mkpath(QStringLiteral("/tmp/shots-i11"));
    window->grab().save(QStringLiteral("/tmp/shots-i11/microphone-refused-alert.png"));

    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    // Passes once the current view controller is anything but an alert.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return !dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController()); }))
        << "OK closes the alert";
}

TEST(MicrophoneRefusedAlert, SettingsWithdrawsTheRefusalAndOpensTheDesktopsSoundSettings)
{
    refuseTheMicrophoneAsAnOnboardedUser();
    const std::unique_ptr<Window> window(AppStartup::launch());
    AlertController* alert = launchAndWaitForTheRefusalAlert(window);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window)) << "the alert has faded in";
    ASSERT_NE(alert->buttonForAction(1), nullptr);

    // Must exist before the click so the launch finds the fake program; it stays alive until the
    // end so the wait can read which launches were recorded.
    const FakeLaunchersOnPath launchers(QStringLiteral("desktop"), {QStringLiteral("pavucontrol")});
    QTest::mouseClick(alert->buttonForAction(1), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !launchers.launched(QStringLiteral("pavucontrol")).isEmpty(); }))
        << "the desktop's sound settings open";
    // No stored value means the denied permission set by the helper was removed, not overwritten
    // with another value.
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue(AudioSession::RecordPermissionKey))
        << "the next start of measuring asks again";
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return !dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController()); }))
        << "the alert closes";
}

}  // namespace
