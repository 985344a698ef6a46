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
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"
#include "onboarding/OnboardingLaunch.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace {

/// The whole application, as a new user who refuses the microphone meets it: the main screen
/// comes up, measuring cannot start, and the refusal is explained in an alert on top.
TEST(MicrophoneRefusedAlert, LaunchWithTheMicrophoneRefusedShowsTheAlertOverTheMainScreen)
{
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));  // onboarded: straight to the main screen
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);  // answered in onboarding: the main screen asks nothing
    const std::unique_ptr<Window> window(AppStartup::launch());
    window->show();

    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
            return stack && dynamic_cast<snmMainViewController*>(stack->topViewController());
        },
        15000))
        << "the splash hands over to the main screen";

    AlertController* alert = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return (alert = dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController())) != nullptr; },
        10000))
        << "the alert is presented on the screen in front";
    EXPECT_EQ(alert->title(), Localization::localizedString(QStringLiteral("permissionDeniedTitle")));
    EXPECT_EQ(alert->message(), Localization::localizedString(QStringLiteral("PermissionDeniedText")));
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("OK"));
    EXPECT_EQ(alert->actions().at(1).title, Localization::localizedString(QStringLiteral("Settings")));

    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window)) << "the alert has faded in";
    ASSERT_NE(alert->buttonForAction(0), nullptr);
    QDir().mkpath(QStringLiteral("/tmp/shots-i11"));
    window->grab().save(QStringLiteral("/tmp/shots-i11/microphone-refused-alert.png"));

    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return !dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController()); }))
        << "OK closes the alert";
}

}  // namespace
