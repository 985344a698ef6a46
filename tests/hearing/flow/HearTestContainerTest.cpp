// The hearing-test container: where a first-time flow starts, profiles ignored only while it is
// shown, and the two ways a flow ends.
#include <gtest/gtest.h>

#include "HearingFlowSupport.h"
#include "support/AppTestSupport.h"
#include "services/RemoteFeatureFlags.h"
#include "hearing/FakeHearingClock.h"
#include "hearing/HearingTestNotificationManager.h"
#include "hearing/HearingTestSupport.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/screens/flow/HTIntroScreens.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationBar.h"
#include "profiles/InputProfilesService.h"
#include "ui/Button.h"
#include "ui/PBStyledButton.h"

using HearingFlowSupport::FlowWindow;

namespace {

// Counts finish calls; the flow's delegate pointer reads null once this object is deleted, as
// AGoneDelegateIsNotCalled checks.
class FinishCounter : public QObject, public HearTestNavigationControllerDelegate {
public:
    void userDidFinishHearingTest() override { ++finished; }
    int finished = 0;
};

// Waits for the centre's asynchronous answer, then reads its list of pending requests rather than
// the list passed to the callback; true when any request has the given identifier. If no answer
// comes within the wait, the list is read anyway.
bool hearingNotificationPending(const char* identifier)
{
    bool answered = false;
    UserNotificationCenter::current().getPendingNotificationRequests([&](const QList<NotificationRequest>&) { answered = true; });
    TestSupport::waitUntil([&] { return answered; });
    for (const NotificationRequest& request : UserNotificationCenter::current().pendingNotificationRequests())
        if (request.identifier == QLatin1String(identifier))
            return true;
    return false;
}

bool monthReminderPending()
{
    return hearingNotificationPending(HearingTestNotificationManager::kOneMonthReminder);
}

}  // namespace

TEST(HearTestContainerTest, PassedStepsChooseTheFirstScreen)
{
    struct Case {
        bool introPassed;
        bool whyPassed;
        const char* firstScene;
    };
    // The why step decides first: once it is passed the flow starts on the quiet-place check
    // whatever the intro flag says; the intro alone leads to before-the-test, and neither to the
    // intro.
    const Case cases[] = {
        {false, false, HearTestNavigationController::kIntroScene},
        {true, false, HearTestNavigationController::kBeforeTestScene},
        {false, true, HearTestNavigationController::kQuietPlaceScene},
        {true, true, HearTestNavigationController::kQuietPlaceScene},
    };
    for (const Case& c : cases) {
        UserDefaults::standard().setBool(c.introPassed, QString::fromLatin1(HearTestNavigationController::kIntroPassedKey));
        UserDefaults::standard().setBool(c.whyPassed, QString::fromLatin1(HearTestNavigationController::kWhyPassedKey));
        EXPECT_EQ(HearTestNavigationController::initialSceneIdentifier(), QLatin1String(c.firstScene))
            << c.introPassed << c.whyPassed;
    }
}

TEST(HearTestContainerTest, AdaptationSwitchPicksTheAdaptationIntroAndEveryBuildMarksARepeat)
{
    FlowWindow screen;
    // With the remote switch on, building the flow marks a repeat, starts on the improve-sound
    // intro and asks for a full-screen presentation; the flow is never presented, so the test
    // deletes it.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"headphonesAdaptationLogicEnabled": true})"));
    HearTestNavigationController* flow = HearTestNavigationController::hearTestInitialFlow();
    ASSERT_TRUE(flow);
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(HearTestNavigationController::kRepeatPassedKey)));
    EXPECT_TRUE(dynamic_cast<HTImproveSoundIntroViewController*>(flow->topViewController()));
    EXPECT_EQ(flow->modalPresentationStyle(), ModalPresentationStyle::FullScreen);
    delete flow;
}

TEST(HearTestContainerTest, OnlyTheFirstScreenCarriesTheStopItemWhichClosesTheFlow)
{
    FlowWindow screen;
    ASSERT_TRUE(screen.present(HearTestNavigationController::hearTestInitialFlow()));
    auto* intro = screen.waitForTop<HTIntroViewController>();
    ASSERT_TRUE(intro);
    // Taken from the intro before moving on, so the same button can be clicked after coming back.
    auto* stop = qobject_cast<Button*>(intro->navigationItem().leftBarButtonWidget());
    ASSERT_TRUE(stop);
    intro->btnOption1()->click();
    auto* before = screen.waitForTop<HTBeforeTestViewController>();
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->navigationItem().leftBarButtonWidget());
    // Tapping on from the intro is what records the intro as passed.
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(HearTestNavigationController::kIntroPassedKey)));
    screen.flow()->popViewControllerAnimated(false);
    ScreenTestSupport::waitForTransitions(screen.window);
    // Back on the intro, its stop item dismisses the whole flow from the root.
    stop->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
}

TEST(HearTestContainerTest, ProfilesAreIgnoredOneSecondAfterAppearingAndNoLongerOnceClosed)
{
    FlowWindow screen;
    InputProfilesService& profiles = InputProfilesService::sharedService();
    ASSERT_TRUE(screen.present(HearTestNavigationController::hearTestInitialFlow()));
    // Right after presenting, ignoring is only pending; it turns on after the delay and off again
    // when the flow closes.
    EXPECT_TRUE(screen.flow()->isIgnoreProfilesPending());
    EXPECT_FALSE(profiles.ignoreProfiles());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return profiles.ignoreProfiles(); }));
    screen.flow()->closeHearingTest();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    EXPECT_FALSE(profiles.ignoreProfiles());
}

TEST(HearTestContainerTest, ClosedBeforeTheDelayTheProfilesStayApplied)
{
    FlowWindow screen;
    InputProfilesService& profiles = InputProfilesService::sharedService();
    ASSERT_TRUE(screen.present(HearTestNavigationController::hearTestInitialFlow()));
    QPointer<HearTestNavigationController> flow = screen.flow();
    // Closed straight after presenting, before the delay has run out.
    flow->closeHearingTest();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    // Longer than the delay: a switch-off left waiting would have come by now.
    TestSupport::spin(HearTestNavigationController::kIgnoreProfilesDelayMs + 500);
    EXPECT_FALSE(profiles.ignoreProfiles());
}

TEST(HearTestContainerTest, FinishingTellsTheDelegateOnceAndSchedulesTheMonthReminder)
{
    FlowWindow screen;
    FinishCounter delegate;
    ASSERT_TRUE(screen.present(HearTestNavigationController::hearTestInitialFlow()));
    screen.flow()->setHearTestDelegate(&delegate);
    // Uploads are replaced so storing a result sends nothing; the stored result is what makes this
    // finish count, unlike the stopped flows below.
    CloudDocumentStore::setSharedForTesting(std::make_shared<HearingTestSupport::NoUploads>());
    HearingTestsDataManager::sharedInstance().addItem(HearingTestSupport::resultWithGains(-60, -60));
    screen.flow()->userDidFinishTest();
    screen.flow()->userDidFinishTest();  // a second tap while it goes
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    // Despite two calls the delegate hears once, and the month reminder is scheduled.
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_TRUE(monthReminderPending());
}

TEST(HearTestContainerTest, StoppingWithoutAStoredResultKeepsTheQuestionsTellsNobodyAndSchedulesNoReminder)
{
    CloudDocumentStore::setSharedForTesting(std::make_shared<HearingTestSupport::NoUploads>());
    // The fake clock lets the second flow start later than the result stored between the two
    // rounds.
    auto clock = FakeHearingClock::install();
    FlowWindow screen;
    FinishCounter delegate;
    // Presents a fresh flow on the same window, attaches the counter and ends it as the stop
    // button would; true once the flow has been dismissed.
    const auto stopMidTest = [&] {
        if (!screen.present(HearTestNavigationController::hearTestInitialFlow()))
            return false;
        screen.flow()->setHearTestDelegate(&delegate);
        screen.flow()->userDidFinishTest();  // the ear screen's stop button
        return TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); });
    };
    // A first test stopped half-way: the question about taking one stays, and the main screen
    // is not told (it would offer the flow again while this one goes).
    ASSERT_TRUE(stopMidTest());
    EXPECT_EQ(delegate.finished, 0);
    EXPECT_FALSE(monthReminderPending());
    EXPECT_TRUE(hearingNotificationPending(HearingTestNotificationManager::k3DaysQuestion));
    // An older stored test does not count for a later flow stopped half-way.
    HearingTestsDataManager::sharedInstance().addItem(HearingTestSupport::resultWithGains(-60, -60));
    // Moving the clock on makes the stored result older than the flow started next.
    clock->advance(60'000);
    ASSERT_TRUE(stopMidTest());
    EXPECT_EQ(delegate.finished, 0);
    EXPECT_FALSE(monthReminderPending());
    // Lets background work started by the flows finish before the test ends.
    HearingTestSupport::finishBackgroundWork();
}

TEST(HearTestContainerTest, FinishingWithoutADelegateStillClosesTheFlow)
{
    FlowWindow screen;
    ASSERT_TRUE(screen.present(HearTestNavigationController::hearTestInitialFlow()));
    // No delegate was ever set; finishing still dismisses the flow, and no month reminder is
    // scheduled.
    screen.flow()->userDidFinishTest();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    EXPECT_FALSE(monthReminderPending());
}

TEST(HearTestContainerTest, AGoneDelegateIsNotCalled)
{
    FlowWindow screen;
    auto delegate = std::make_unique<FinishCounter>();
    ASSERT_TRUE(screen.present(HearTestNavigationController::hearTestInitialFlow()));
    screen.flow()->setHearTestDelegate(delegate.get());
    // The counter is deleted while it is still set as the delegate.
    delegate.reset();
    EXPECT_FALSE(screen.flow()->hearTestDelegate());
    screen.flow()->userDidFinishTest();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
}
