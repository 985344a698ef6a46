#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <memory>

#include "startup/AppStartup.h"
#include "services/Localised.h"
#include "platform/views/ViewControllerLookup.h"
#include "engine/capture/SAudioController.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenButton.h"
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
#include "platform/foundation/NotificationCenter.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace {

/// The whole application, as a new user who refuses the microphone meets it: the main screen
/// comes up, measuring cannot start, and the refusal is explained in an alert on top.
/// Launches the whole application as an onboarded user who refused the microphone and waits
/// for the refusal alert over the main screen; null (with a failure) when it does not come.
AlertController* launchAndWaitForTheRefusalAlert(const std::unique_ptr<Window>& window)
{
    window->show();
    if (!TestSupport::waitUntil(
            [&] {
                auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
                return stack && dynamic_cast<snmMainViewController*>(stack->topViewController());
            })) {
        ADD_FAILURE() << "the splash hands over to the main screen";
        return nullptr;
    }
    AlertController* alert = nullptr;
    if (!TestSupport::waitUntil(
            [&] { return (alert = dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController())) != nullptr; }))
        ADD_FAILURE() << "the alert is presented on the screen in front";
    return alert;
}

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
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("OK"));
    EXPECT_EQ(alert->actions().at(1).title, Localization::localizedString(QStringLiteral("Settings")));

    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window)) << "the alert has faded in";
    ASSERT_NE(alert->buttonForAction(0), nullptr);
    EXPECT_TRUE(window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("microphone-refused-alert.png"))));

    QTest::mouseClick(alert->buttonForAction(0), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return !dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController()); }))
        << "OK closes the alert";
}

TEST(MicrophoneRefusedAlert, SettingsKeepsTheRefusalStoredAndOpensTheDesktopsSoundSettings)
{
    refuseTheMicrophoneAsAnOnboardedUser();
    const std::unique_ptr<Window> window(AppStartup::launch());
    AlertController* alert = launchAndWaitForTheRefusalAlert(window);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window)) << "the alert has faded in";
    ASSERT_NE(alert->buttonForAction(1), nullptr);

    const FakeLaunchersOnPath launchers(QStringLiteral("desktop"), {QStringLiteral("pavucontrol")});
    QTest::mouseClick(alert->buttonForAction(1), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !launchers.launched(QStringLiteral("pavucontrol")).isEmpty(); }))
        << "the desktop's sound settings open";
    EXPECT_EQ(UserDefaults::standard().stringForKey(AudioSession::RecordPermissionKey), QStringLiteral("denied"))
        << "the refusal stays stored until the user allows the microphone";
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return !dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController()); }))
        << "the alert closes";
}

// ---- after "Settings": the next start puts the microphone question again ----

/// The alert in front when it is the microphone question, else null.
AlertController* microphoneQuestionInFront()
{
    auto* alert = dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController());
    return alert && alert->title() == localised(QStringLiteral("microphone.permission.title")) ? alert : nullptr;
}

bool microphoneCaptureRuns()
{
    return snmSpectrum::sharedInstance().spectrumView()->audioController()->isIOUnitRunning();
}

snmMainViewController* mainScreenOf(const Window& window)
{
    auto* stack = dynamic_cast<NavigationController*>(window.rootViewController());
    return stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
}

/// For an application launched by a user who refused the microphone: taps "Settings" on the
/// refusal alert and starts measuring again with the play button (unless coming back already
/// started it); answers the microphone question once it is in front, null (with a failure) when
/// it never comes.
AlertController* tapSettingsAndStartAgain(const std::unique_ptr<Window>& window)
{
    AlertController* refusal = launchAndWaitForTheRefusalAlert(window);
    if (!refusal)
        return nullptr;
    if (!ScreenTestSupport::waitForTransitions(*window) || !refusal->buttonForAction(1)) {
        ADD_FAILURE() << "the refusal alert shows its Settings button";
        return nullptr;
    }
    const FakeLaunchersOnPath launchers(QStringLiteral("desktop"), {QStringLiteral("pavucontrol")});
    QTest::mouseClick(refusal->buttonForAction(1), Qt::LeftButton);
    if (!TestSupport::waitUntil([&] { return ViewControllerLookup::currentViewController() != refusal; })) {
        ADD_FAILURE() << "Settings closes the refusal alert";
        return nullptr;
    }
    EXPECT_TRUE(ScreenTestSupport::waitForTransitions(*window));

    if (!microphoneQuestionInFront()) {
        snmMainViewController* screen = mainScreenOf(*window);
        if (!screen) {
            ADD_FAILURE() << "the main screen is in front again";
            return nullptr;
        }
        EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
        QTest::mouseClick(screen->btnPlay(), Qt::LeftButton);
    }
    AlertController* question = nullptr;
    if (!TestSupport::waitUntil([&] { return (question = microphoneQuestionInFront()) != nullptr; })) {
        ADD_FAILURE() << "the next start of measuring asks the microphone question";
        return nullptr;
    }
    return question;
}

TEST(MicrophoneRefusedAlert, AfterSettingsTheNextStartAsksAndCapturesOnlyOnceTheUserAllows)
{
    refuseTheMicrophoneAsAnOnboardedUser();
    const std::unique_ptr<Window> window(AppStartup::launch());
    AlertController* question = tapSettingsAndStartAgain(window);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window)) << "the question has faded in";

    // While the question waits for an answer, nothing measures and the microphone stays closed.
    QTest::qWait(1000);
    EXPECT_EQ(microphoneQuestionInFront(), question);
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
    EXPECT_FALSE(microphoneCaptureRuns());
    EXPECT_EQ(UserDefaults::standard().stringForKey(AudioSession::RecordPermissionKey), QStringLiteral("denied"));

    ASSERT_EQ(question->actions().size(), 2);
    EXPECT_EQ(question->actions().at(0).title, localised(QStringLiteral("microphone.permission.dont_allow")));
    ASSERT_NE(question->buttonForAction(1), nullptr);
    QTest::mouseClick(question->buttonForAction(1), Qt::LeftButton);  // Allow
    EXPECT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }))
        << "measuring starts once the user allows the microphone";
    EXPECT_EQ(UserDefaults::standard().stringForKey(AudioSession::RecordPermissionKey), QStringLiteral("granted"));
    if (AudioSession::sharedInstance().isServerAvailable())
        EXPECT_TRUE(TestSupport::waitUntil(microphoneCaptureRuns)) << "the microphone opens";
}

TEST(MicrophoneRefusedAlert, AfterSettingsDontAllowKeepsTheRefusalAndTheAlertFollowsAgain)
{
    refuseTheMicrophoneAsAnOnboardedUser();
    const std::unique_ptr<Window> window(AppStartup::launch());
    AlertController* question = tapSettingsAndStartAgain(window);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window)) << "the question has faded in";
    ASSERT_NE(question->buttonForAction(0), nullptr);
    // The refusal alert is asked for again; whether it can show at once depends on what else is
    // in front (the test server's source also brings the new-microphone offer), so the request
    // is what is checked here; the alert itself is checked after the first refusal above.
    int refusalAlertsAskedFor = 0;
    QObject observer;
    NotificationCenter::defaultCenter().addObserver(
        &observer, snmRecorder::PermissionDeniedAlertNotification, [&](const Notification&) { ++refusalAlertsAskedFor; });
    QTest::mouseClick(question->buttonForAction(0), Qt::LeftButton);  // Don't Allow

    EXPECT_TRUE(TestSupport::waitUntil([&] { return refusalAlertsAskedFor > 0; }))
        << "the refusal alert follows the refusal";
    EXPECT_EQ(UserDefaults::standard().stringForKey(AudioSession::RecordPermissionKey), QStringLiteral("denied"));
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
    EXPECT_FALSE(microphoneCaptureRuns());
    NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST(MicrophoneRefusedAlert, AUserWhoAllowedTheMicrophoneMeasuresWithoutBeingAsked)
{
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Granted);
    UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    const std::unique_ptr<Window> window(AppStartup::launch());
    window->show();

    bool alertShown = false;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        alertShown = alertShown || dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController());
        return mainScreenOf(*window) && snmRecorder::sharedInstance().isActive();
    })) << "the main screen measures";
    QTest::mouseClick(mainScreenOf(*window)->btnPlay(), Qt::LeftButton);  // stop
    ASSERT_TRUE(TestSupport::waitUntil([] { return !snmRecorder::sharedInstance().isActive(); }));
    QTest::mouseClick(mainScreenOf(*window)->btnPlay(), Qt::LeftButton);  // and start again
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        alertShown = alertShown || dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController());
        return snmRecorder::sharedInstance().isActive();
    }));
    EXPECT_FALSE(alertShown) << "no question and no alert";
    EXPECT_EQ(UserDefaults::standard().stringForKey(AudioSession::RecordPermissionKey), QStringLiteral("granted"));
}

}  // namespace
