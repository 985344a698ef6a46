// The onboarding steps as widgets on the offscreen platform: their texts, their buttons, the
// permission questions they ask and where the router goes next.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <memory>

#include "services/Constants.h"
#include "support/AppTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "onboarding/ProfilesOnboardingViewControllers.h"
#include "onboarding/RequestMicrophoneAccessViewController.h"
#include "onboarding/RequestNotificationAccessViewController.h"
#include "onboarding/WelcomeScreenViewController.h"
#include "onboarding/WhyYouNeedAppViewController.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/push/PushServiceClient.h"
#include "platform/views/AlertController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScreenTestSupport.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparateSlideWithButtonsAnimator.h"
#include "ui/SimpleSlideAnimator.h"
#include "ui/snmAnimateButtonView.h"

#include "FlowOwner.h"

namespace {

using namespace OnboardingSceneNames;

// Builds a queue entry from a storyboard name and a scene identifier, both Latin-1 constants from
// OnboardingSceneNames.
OnboardingStepEntry step(const char* storyboard, const char* identifier)
{
    return {QString::fromLatin1(storyboard), QString::fromLatin1(identifier)};
}

/// Flows of the complete flows' router over the steps each test chooses.
class OnboardingStepsTest : public OnboardingFlowTest {
protected:
    // Fixes the router type to CompleteAppOnboardingRouter, so every test's queue runs under the
    // complete flows' router; tests that later query the router, as appUseReason does, keep the
    // returned pointer.
    std::shared_ptr<CompleteAppOnboardingRouter> startFlow(const QList<OnboardingStepEntry>& steps)
    {
        return OnboardingFlowTest::startFlow<CompleteAppOnboardingRouter>(steps);
    }

    /// Waits for an alert in front whose title is the localised `titleKey`, and clicks the
    /// action titled with the localised `actionKey`.
    bool answerAlert(const char* titleKey, const char* actionKey)
    {
        // Returns null if no alert comes to the front; the false result then lets the caller's
        // ASSERT_TRUE stop the test.
        AlertController* alert = waitForFront<AlertController>();
        if (!alert)
            return false;
        // A wrong title is only an EXPECT, so the matching action is still clicked and the flow
        // can go on.
        EXPECT_EQ(alert->title(), localised(QString::fromLatin1(titleKey)));
        const QString action = localised(QString::fromLatin1(actionKey));
        // Finds the action by its localised title and clicks the first match; buttonForAction uses
        // the same index as actions().
        for (int i = 0; i < alert->actions().size(); ++i) {
            if (alert->actions().at(i).title == action) {
                alert->buttonForAction(i)->click();
                return true;
            }
        }
        // If no action carries that title, the failure names the localised text that was searched
        // for.
        ADD_FAILURE() << "no action " << action.toStdString();
        return false;
    }
};

// Runs once per answer, so both granting and refusing the microphone are checked to lead to the
// queued notification step.
TEST_F(OnboardingStepsTest, PrivacyAsksOnlyForTheMicrophoneWhenTheNotificationStepIsQueued)
{
    // "OK" also goes through localised() in answerAlert, just like the refusal key.
    for (const char* answer : {"OK", "microphone.permission.dont_allow"}) {
        SCOPED_TRACE(answer);
        // Each pass gets a fresh fixture, because the first pass leaves a flow on screen and a
        // permission decided.
        TearDown();
        SetUp();
        // Clearing both keys leaves the microphone undetermined and the policy unaccepted, so the
        // alert must appear and the check below starts from false.
        UserDefaults::standard().removeObject(AudioSession::RecordPermissionKey);
        UserDefaults::standard().removeObject(QString::fromLatin1(Constants::UserDefaults::privacyPolicyAccepted));
        startFlow({step(kOnboardingSteps, kPrivacyPolicy), step(kNewOnboarding, kRequestNotificationPermission)});
        auto* privacy = front<PrivacyPolicyViewController>();
        ASSERT_NE(privacy, nullptr);
        EXPECT_FALSE(UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::privacyPolicyAccepted)));
        privacy->btnContinue()->click();
        // Checked straight after the click with no wait, so the flag is stored synchronously by
        // Continue.
        EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::privacyPolicyAccepted)));
        ASSERT_TRUE(answerAlert("microphone.permission.title", answer));
        ASSERT_NE(waitForFront<RequestNotificationAccessViewController>(), nullptr) << "any answer leads on";
        EXPECT_EQ(UserNotificationCenter::current().authorizationStatus(), NotificationAuthorizationStatus::NotDetermined)
            << "notifications are left to their own step";
        // qstrcmp returns 0 for "OK", which expects Granted; the refusal expects Denied.
        EXPECT_EQ(AudioSession::sharedInstance().recordPermission(), qstrcmp(answer, "OK") == 0
                                                                        ? AudioSession::RecordPermission::Granted
                                                                        : AudioSession::RecordPermission::Denied);
    }
}

// With no notification step queued, privacy asks two questions in order, first the microphone and
// then notifications.
TEST_F(OnboardingStepsTest, PrivacyAsksForNotificationsItselfWhenNoNotificationStepIsQueued)
{
    UserDefaults::standard().removeObject(AudioSession::RecordPermissionKey);
    const auto router = startFlow({step(kOnboardingSteps, kPrivacyPolicy), step(kOnboardingSteps, kWhyYouNeedApp)});
    front<PrivacyPolicyViewController>()->btnContinue()->click();
    ASSERT_TRUE(answerAlert("microphone.permission.title", "microphone.permission.dont_allow"));
    ASSERT_TRUE(answerAlert("notifications.permission.title", "notifications.permission.allow"));
    ASSERT_NE(waitForFront<WhyYouNeedAppViewController>(), nullptr);
    EXPECT_EQ(UserNotificationCenter::current().authorizationStatus(), NotificationAuthorizationStatus::Authorized);
}

TEST_F(OnboardingStepsTest, WithBothPermissionsDecidedPrivacyGoesStraightOn)
{
    // With the microphone granted and notifications denied, both questions count as decided, so
    // Continue shows no alert.
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Granted);
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    startFlow({step(kOnboardingSteps, kPrivacyPolicy), step(kOnboardingSteps, kWhyYouNeedApp)});
    auto* privacy = front<PrivacyPolicyViewController>();
    privacy->btnContinue()->click();
    ASSERT_NE(waitForFront<WhyYouNeedAppViewController>(), nullptr);
    EXPECT_EQ(privacy->overlayView(), nullptr) << "no question, no overlay";
}

TEST_F(OnboardingStepsTest, PrivacyTakesContinueAgainWhenTheNextStepCouldNotBeShown)
{
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Granted);
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    startFlow({step(kOnboardingSteps, kPrivacyPolicy), step(kOnboardingSteps, kWhyYouNeedApp)});
    auto* privacy = front<PrivacyPolicyViewController>();
    ASSERT_NE(privacy, nullptr);
    // Something already shown over the privacy step keeps the next step from being presented.
    auto* blocker = new ViewController;
    blocker->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    privacy->presentViewController(blocker, false);
    {
        // The capture is scoped so it sees only the first, blocked Continue and its "could not be
        // shown" message.
        TestSupport::LogCapture log;
        QTest::mouseClick(privacy->btnContinue(), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return log.contains(QStringLiteral("could not be shown")); }));
    }
    // Once the blocker is gone, a second Continue has to present the next step, so the failed
    // attempt must not leave the button dead.
    blocker->dismissViewControllerAnimated(false);

    QTest::mouseClick(privacy->btnContinue(), Qt::LeftButton);
    EXPECT_NE(waitForFront<WhyYouNeedAppViewController>(), nullptr) << "Continue answers again";
}

TEST_F(OnboardingStepsTest, PrivacyShowsItsTextsAndFitsTheNarrowestPhone)
{
    // The preset is set before the view loads, so the layout, the inset of 50 and the font sizes
    // of 20 and 14 come from the narrowest phone.
    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone SE")));
    // A standalone controller with no router; loadViewIfNeeded builds its labels and button so
    // they can be read.
    PrivacyPolicyViewController privacy;
    privacy.loadViewIfNeeded();
    EXPECT_EQ(privacy.lblTitle()->text(), localised(QStringLiteral("onboarding.privacy_title")));
    EXPECT_EQ(privacy.btnContinue()->title(), localised(QStringLiteral("Continue")));
    EXPECT_EQ(privacy.logoName(), QStringLiteral("privacyPolicyLogo"));
    EXPECT_EQ(privacy.topInset(), 50);
    EXPECT_EQ(AppFonts::pointSize(privacy.lblTitle()->font()), 20);
    EXPECT_EQ(AppFonts::pointSize(privacy.lblBody()->font()), 14);
}

TEST_F(OnboardingStepsTest, SkippingNotificationsRecordsItAndGoesOnEachTime)
{
    // The second pass runs with the skip flag already stored by the first, and checks that
    // skipping still records the flag and moves on.
    for (int shown = 0; shown < 2; ++shown) {
        const auto router = startFlow({step(kNewOnboarding, kRequestNotificationPermission)});
        auto* notification = front<RequestNotificationAccessViewController>();
        ASSERT_NE(notification, nullptr);
        EXPECT_EQ(notification->btnSkip()->title(), localised(QStringLiteral("onboarding.Skip")));
        // owner persists across both passes, so finishedCount adds up: 0 to 1 on the first pass,
        // then 1 to 2 on the second; the check compares against the value taken just before the
        // click.
        const int finished = owner->finishedCount;
        notification->btnSkip()->click();
        EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::pushRequestSkipped)));
        EXPECT_EQ(owner->finishedCount, finished + 1) << "the router goes on";
        // Dismisses the step and waits for the transitions, so the next startFlow presents on an
        // owner with nothing on top.
        owner->dismissViewControllerAnimated(false);
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    }
}

// Notifications were already authorised, so granting them finishes the step without an overlay;
// finishing is asynchronous, so the test waits for it.
TEST_F(OnboardingStepsTest, AllowingNotificationsThatWereDecidedGoesOnWithoutOverlay)
{
    UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Authorized);
    startFlow({step(kNewOnboarding, kRequestNotificationPermission)});
    auto* notification = front<RequestNotificationAccessViewController>();
    notification->btnGrantAccess()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return owner->finishedCount == 1; }));
    EXPECT_EQ(notification->overlay(), nullptr);
}

TEST_F(OnboardingStepsTest, TheUseReasonTakesTheFirstAnswerOnlyAndReportsItsSegment)
{
    // A push service on 127.0.0.1 that receives the segment tag and event.
    LoopbackHttpServer pushService([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response{200, {}, {}}; });
    // Points the push client at the loopback server before the flow starts, so the segment calls
    // can be read back from its requests.
    UserDefaults::standard().setString(pushService.url().toString(), QString::fromLatin1(PushServiceClient::kEndpointKey));
    // Turns the push logic on through remote configuration; the segment is reported only while
    // this holds.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": true})"));
    const auto router = startFlow({step(kOnboardingSteps, kWhyYouNeedApp)});
    auto* reasons = front<WhyYouNeedAppViewController>();
    ASSERT_NE(reasons, nullptr);
    EXPECT_EQ(reasons->option(2)->lblTitle()->text(), localised(QStringLiteral("legal noise level")));

    // Taps the third option, "legal noise level", whose index 2 the router is expected to keep.
    reasons->itemTapped(reasons->option(2));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return owner->finishedCount == 1; }));
    EXPECT_EQ(router->appUseReason(), 2);
    // Each of the four options ignores mouse events after the first answer, so a second tap cannot
    // change the stored reason.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(reasons->option(i)->testAttribute(Qt::WA_TransparentForMouseEvents))
            << "option " << i << " takes no more clicks";
    // Joins all request bodies received so far with newlines, so a single contains() call searches
    // every call made.
    auto received = [&] {
        QByteArray all;
        for (const auto& request : pushService.requests())
            all += request.body + '\n';
        return all;
    };
    // Waits for the "Segment selected" call to reach the server; on failure the message prints
    // every received body.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return received().contains("Segment selected"); })) << received().constData();
    EXPECT_TRUE(received().contains("\"legality\"")) << "the tag";
    EXPECT_TRUE(received().contains("\"Legality\"")) << "the event";

    // The full mapping for all four indices; index 2 has the segment "Legacy" but the tag
    // "legality" and the event "Legality".
    struct Expected {
        int index;
        const char* segment;
        const char* tag;
        const char* event;
    };
    for (const Expected& e : {Expected{0, "Curiosity", "curiosity", "Curiosity"},
                              Expected{1, "Professionals", "professionals", "Professionals"},
                              Expected{2, "Legacy", "legality", "Legality"}, Expected{3, "Health", "health", "Health"}}) {
        // segmentForUseReason is static, so each index is checked without any screen.
        const auto segment = WhyYouNeedAppViewController::segmentForUseReason(e.index);
        EXPECT_EQ(segment.segment, QString::fromLatin1(e.segment));
        EXPECT_EQ(segment.tag, QString::fromLatin1(e.tag));
        EXPECT_EQ(segment.eventValue, QString::fromLatin1(e.event));
    }
}

TEST_F(OnboardingStepsTest, WelcomeLeadsToTheUseReasonWhichStaysWithoutARouter)
{
    // The scene is taken straight from the storyboard rather than through startFlow, so no router
    // runs behind the welcome screen.
    auto* welcome = static_cast<WelcomeScreenViewController*>(
        Storyboard::storyboardWithName(QString::fromLatin1(kOnboardingSteps))->instantiateViewControllerWithIdentifier(QString::fromLatin1(kWelcome)));
    // The qualified call runs ViewController's presentViewController and skips any override in the
    // owner's own class.
    owner->ViewController::presentViewController(welcome, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    EXPECT_EQ(welcome->lblWelcome1()->text(), localised(QStringLiteral("welcome")) + QLatin1Char('\n') + localised(QStringLiteral("Sonarium Pro")));
    EXPECT_NE(welcome->animationView()->animation(), nullptr);
    // The animation is loaded but stopped, so the welcome screen shows its first frame.
    EXPECT_FALSE(welcome->animationView()->isAnimationPlaying()) << "the welcome shows the first frame";
    welcome->btnWelcomeContinue()->click();
    auto* reasons = waitForFront<WhyYouNeedAppViewController>();
    ASSERT_NE(reasons, nullptr);
    // Continue presents the reasons screen with the SeparateSlideWithButtonsAnimator transition.
    EXPECT_NE(dynamic_cast<SeparateSlideWithButtonsAnimator*>(
                  reasons->transitioningDelegate()->animationControllerForPresentedController(reasons, welcome, welcome).get()),
              nullptr);
    // With no router, tapping an option leads nowhere; after 200 ms of event processing the same
    // screen is still in front.
    reasons->itemTapped(reasons->option(3));
    TestSupport::spin(200);
    EXPECT_EQ(front<WhyYouNeedAppViewController>(), reasons) << "without a router the screen stays";
}

TEST_F(OnboardingStepsTest, TheMicrophoneStepLeadsToTheNotificationStepWhateverTheAnswer)
{
    // Clearing the stored permission makes the grant button ask the question, so there is an alert
    // to answer.
    UserDefaults::standard().removeObject(AudioSession::RecordPermissionKey);
    auto* microphone = Storyboard::storyboardWithName(QString::fromLatin1(kNewOnboarding))
                           ->instantiateViewControllerWithIdentifier(QString::fromLatin1(kRequestMicrophonePermission));
    owner->ViewController::presentViewController(microphone, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // The static_cast depends on the storyboard identifier producing this class.
    auto* step = static_cast<RequestMicrophoneAccessViewController*>(microphone);
    // Unlike the welcome screen, this step plays its animation while it is shown.
    EXPECT_TRUE(step->animationView()->isAnimationPlaying()) << "the microphone animation loops while shown";
    step->btnGrantAccess()->click();
    ASSERT_TRUE(answerAlert("microphone.permission.title", "microphone.permission.dont_allow"));
    auto* notification = waitForFront<RequestNotificationAccessViewController>();
    ASSERT_NE(notification, nullptr);
    // After the refusal, the notification step arrives through a SimpleSlideAnimator transition.
    EXPECT_NE(dynamic_cast<SimpleSlideAnimator*>(
                  notification->transitioningDelegate()->animationControllerForPresentedController(notification, step, step).get()),
              nullptr);
}

TEST_F(OnboardingStepsTest, ProfileStepsOfferCloseOnlyUnderTheirOwnRouter)
{
    {
        // The block ends the first router's life before the fixture is reset.
        const auto router = startFlow({step(kProfilesOnboarding, kProfilesInitial)});
        auto* initial = front<ProfilesOnboardingInitialViewController>();
        ASSERT_NE(initial, nullptr);
        // Under the complete flows' router the close button stays hidden, and Next finishes the
        // step at once.
        EXPECT_TRUE(initial->btnClose()->isHidden()) << "complete flows cannot be left here";
        EXPECT_TRUE(initial->animationView()->isAnimationPlaying());
        initial->btnNext()->click();
        EXPECT_EQ(owner->finishedCount, 1);
    }
    // The second part expects finishedCount to be 1 again, so it depends on this fresh fixture.
    TearDown();
    SetUp();
    // The remote value is applied before the router is created, and it leaves a queue of three
    // with no initial screen.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"interruptOnboardingAlpha": 60})"));
    auto router = BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<MicProfilesOnboardingRouter>(owner);
    ASSERT_EQ(router->viewControllersQueue().size(), 3) << "no initial screen once remote values are applied without it";
    // Shows the first queued step, the headphones screen, which under its own router offers a
    // visible close button.
    router->nextOnboardingStep();
    auto* headphones = waitForFront<ProfilesOnboardingHeadphonesViewController>();
    ASSERT_NE(headphones, nullptr);
    EXPECT_FALSE(headphones->btnClose()->isHidden());
    EXPECT_EQ(headphones->lblOption2Title()->text(), localised(QStringLiteral("profiles_onboarding.supported_mics.airpods")));
    // Closing ends the whole flow: the owner is told once and nothing is left in the queue.
    headphones->btnClose()->click();
    EXPECT_EQ(owner->finishedCount, 1);
    EXPECT_TRUE(router->viewControllersQueue().isEmpty());
}

}  // namespace
