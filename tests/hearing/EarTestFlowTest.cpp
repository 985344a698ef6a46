// The test proper on a hand-moved clock: ear screens take samples while the button is held,
// the flow moves from ear to ear and stores (and uploads) one result at the end only.
#include <gtest/gtest.h>

#include "FakeHearingClock.h"
#include "HearingTestSupport.h"
#include "hearing/EarTestSession.h"
#include "hearing/HearingTestFlowSteps.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/HearingToneOutputs.h"
#include "hearing/UserTestController.h"
#include "hearing/flow/HearingFlowSupport.h"
#include "platform/audio/OfflineToneOutput.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "support/TestSupport.h"

using HearingTestSupport::CountingDocumentStore;

namespace {

/// An ear screen as small as the flow needs: it runs an EarTestSession for its ear.
class EarScreen : public ViewController, public EarTestStep {
public:
    // The ear is only read when setUserTestController builds the session, so the flow has to set
    // it first. Otherwise the session is made for the default Left ear.
    void setTestEar(TestEar ear) override { ear_ = ear; }
    void setUserTestController(std::shared_ptr<UserTestController> controller) override
    {
        // Each call builds a fresh session and discards the earlier one along with any samples it
        // held.
        session = std::make_unique<EarTestSession>(ear_, std::move(controller));
    }
    // This is public so that tests can drive the session directly. It stays null until the flow
    // hands the screen a controller.
    std::unique_ptr<EarTestSession> session;

private:
    TestEar ear_ = TestEar::Left;
};

/// The screen between the ears and the finished screen.
class StepScreen : public ViewController, public HearingTestFlowStep {
public:
    // The test keeps this shared controller so it can move the flow on itself, as the full run
    // does with startRightEarTest.
    void setUserTestController(std::shared_ptr<UserTestController> controller) override { flow = std::move(controller); }
    std::shared_ptr<UserTestController> flow;
};

// Members initialise before SetUp runs. The fake clock is therefore already the hearing clock when
// the flow and its timers are made.
class EarTestFlowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every tone output the hearing code asks for becomes an OfflineToneOutput.
        HearingToneOutputs::setMakerForTesting([] { return std::make_unique<OfflineToneOutput>(); });
        AudioOutputRoute::setShared(route);
        CloudDocumentStore::setSharedForTesting(uploads);
        // Both ear scenes give an EarScreen, while the between-ears and finished scenes give a
        // StepScreen. This is why earScreen() and dynamic_cast can tell the steps apart.
        for (const char* scene : {UserTestController::kLeftEarScene, UserTestController::kRightEarScene})
            Storyboard::registerScene("HearTest", scene, [] { return new EarScreen; });
        for (const char* scene : {UserTestController::kBetweenEarsScene, UserTestController::kFinishedScene})
            Storyboard::registerScene("HearTest", scene, [] { return new StepScreen; });
        window.resize(390, 844);
        // The plain root controller is where popToRootViewControllerAnimated returns in the
        // quitting test.
        navigation = new NavigationController(new ViewController);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
    }

    // A transition still running when the window goes would outlive its stack.
    void TearDown() override
    {
        TestSupport::waitUntil([&] { return !navigation->isTransitioning(); });
        HearingTestSupport::finishBackgroundWork();
    }

    ViewController* top() const { return navigation->topViewController(); }
    // This returns null while a StepScreen or the plain root is on top. Tests poll it to wait for
    // the next ear's screen.
    EarScreen* earScreen() const { return dynamic_cast<EarScreen*>(top()); }
    /// Runs the ear screen on top through its whole test time with the button held now and then.
    void runEarToTheEnd()
    {
        EarScreen* screen = earScreen();
        ASSERT_TRUE(screen);
        screen->session->start();
        // Each round is 5 s idle, 2 s held and 3 s idle, so 15 rounds move the clock 150 s. By the
        // full run's count, each hold yields 5 samples, giving 75 per ear. ASSERT_* in a void
        // helper returns only from the helper, so callers continue after a failure.
        for (int i = 0; i < 15; ++i) {
            clock->advance(5'000);
            ASSERT_TRUE(screen->session->pressHearingButton());
            clock->advance(2'000);
            screen->session->releaseHearingButton();
            clock->advance(3'000);
        }
    }
    void startFlow(int headphoneType)
    {
        // The output the connect step found for this choice.
        route->portTypes = {headphoneType == HTHeadphonesDescription::NoHeadphones ? AudioOutputRoute::Speaker
                                                                                    : AudioOutputRoute::Headphones};
        // Each call makes a new controller and pushes onto the same navigation stack. In the
        // looping tests, reassigning flow drops the previous iteration's reference.
        flow = UserTestController::create();
        flow->startTestWithNavigationController(navigation, std::make_shared<HTHeadphonesDescription>(headphoneType));
    }

    std::shared_ptr<FakeHearingClock> clock = FakeHearingClock::install();
    // Installed as the shared document store in SetUp, so every upload the flow makes lands in its
    // written list.
    std::shared_ptr<CountingDocumentStore> uploads = std::make_shared<CountingDocumentStore>();
    // Tests assign its fields directly to set the route's reading. They call its setters where the
    // change has to reach a running session.
    std::shared_ptr<HearingFlowSupport::FakeOutputRoute> route = std::make_shared<HearingFlowSupport::FakeOutputRoute>();
    Window window;
    // The window owns the controller tree, and this pointer is not deleted here.
    NavigationController* navigation = nullptr;
    std::shared_ptr<UserTestController> flow;
};

}  // namespace

TEST_F(EarTestFlowTest, HoldingForOnePointTwoSecondsTakesThreeSamples)
{
    startFlow(HTHeadphonesDescription::OnEar);
    EarScreen* screen = earScreen();
    ASSERT_TRUE(screen);
    EarTestSession& session = *screen->session;
    EXPECT_FALSE(session.pressHearingButton());  // not running before it appears
    session.start();
    // With 3 s of idle time before the press, the samples start counting only from the press.
    clock->advance(3'000);
    ASSERT_TRUE(session.pressHearingButton());
    EXPECT_TRUE(session.testController().isResponding());
    // Under the 0.5 s sampling seen in the full run, a 1.2 s hold yields samples at 0, 0.5 and 1.0
    // s, which gives three.
    clock->advance(1'200);
    session.releaseHearingButton();
    EXPECT_FALSE(session.testController().isResponding());
    clock->advance(5'000);
    ASSERT_EQ(session.resultsArray().size(), 3u);
    // After the press, the clock moved 1.2 s plus 5 s, which is 6.2 s. The first sample is
    // therefore stamped with the press time, in whole seconds.
    const qint64 pressed = clock->now().addMSecs(-6'200).toSecsSinceEpoch();
    EXPECT_EQ(session.resultsArray()[0].timestamp(), pressed);
    EXPECT_EQ(session.resultsArray()[0].frequency(), 1000);
    EXPECT_EQ(session.resultsArray()[0].gain(), -40);  // nothing rendered yet: the starting gain
}

TEST_F(EarTestFlowTest, PausedTestTakesNoPressAndRestartDropsTheSamples)
{
    startFlow(HTHeadphonesDescription::OnEar);
    EarTestSession& session = *earScreen()->session;
    std::vector<bool> pausedSignals;
    QObject::connect(&session, &EarTestSession::pausedChanged, [&](bool paused) { pausedSignals.push_back(paused); });
    session.start();
    // A press released at once still leaves one sample, taken at the moment of pressing.
    ASSERT_TRUE(session.pressHearingButton());
    session.releaseHearingButton();
    session.pauseTest();
    EXPECT_FALSE(session.pressHearingButton());
    EXPECT_EQ(session.resultsArray().size(), 1u);
    session.resumeTest();
    clock->advance(10'000);
    // Ten seconds after resuming, restart clears the samples and the duration and leaves the
    // controller stopped.
    session.restartTest();
    EXPECT_TRUE(session.resultsArray().empty());
    EXPECT_EQ(session.testController().currentTestDuration(), 0);
    EXPECT_FALSE(session.testController().isRunning());
    // The three values come from pauseTest (true), resumeTest (false) and restartTest, which
    // leaves the session paused (true).
    EXPECT_EQ(pausedSignals, (std::vector<bool>{true, false, true}));
}

TEST_F(EarTestFlowTest, LeavingTheApplicationPausesTheTest)
{
    startFlow(HTHeadphonesDescription::OnEar);
    EarTestSession& session = *earScreen()->session;
    session.start();
    // Pausing follows the notification asynchronously, which is why the test polls isPaused
    // instead of checking at once.
    NotificationCenter::defaultCenter().post(QStringLiteral("appWasMinimized"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return session.isPaused(); }));
    EXPECT_FALSE(session.testController().isRunning());
}

TEST_F(EarTestFlowTest, QuittingBetweenTheEarsStoresNothing)
{
    startFlow(HTHeadphonesDescription::OnEar);
    runEarToTheEnd();
    ASSERT_TRUE(dynamic_cast<StepScreen*>(top()));
    EXPECT_EQ(top()->sceneIdentifier(), QString::fromLatin1(UserTestController::kBetweenEarsScene));
    // The left ear's samples exist only in the controller's result model at this point; nothing
    // has been stored yet.
    EXPECT_FALSE(flow->resultModel()->leftEarResults().empty());
    flow.reset();
    navigation->popToRootViewControllerAnimated(false);
    // Gives any queued store or upload work a chance to run before the test checks that none
    // happened.
    TestSupport::spin(100);
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
    EXPECT_TRUE(uploads->written.isEmpty());
}

TEST_F(EarTestFlowTest, FullRunStoresAndUploadsOneResult)
{
    startFlow(HTHeadphonesDescription::OnEar);
    runEarToTheEnd();
    auto* between = dynamic_cast<StepScreen*>(top());
    ASSERT_TRUE(between);
    // The between screen's own controller starts the right ear. The push is asynchronous, so the
    // next line waits for an EarScreen to be on top.
    between->flow->startRightEarTest();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return earScreen() != nullptr; }));
    EXPECT_EQ(top()->sceneIdentifier(), QString::fromLatin1(UserTestController::kRightEarScene));
    runEarToTheEnd();
    EXPECT_EQ(top()->sceneIdentifier(), QString::fromLatin1(UserTestController::kFinishedScene));
    // The step before the test stays underneath.
    EXPECT_EQ(navigation->viewControllers().size(), 2);

    HearingTestsDataManager& store = HearingTestsDataManager::sharedInstance();
    // Only the end of the second ear stores a result, and it stores exactly one.
    ASSERT_EQ(store.itemsCount(), 1);
    const HearingTestResult result = store.itemAtIndex(0);
    // 15 presses of 2 s: samples at 0, 0.5, 1.0, 1.5 and 2.0 s of each.
    EXPECT_EQ(result->leftEarResults().size(), 75u);
    EXPECT_EQ(result->rightEarResults().size(), 75u);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return uploads->written.size() == 1; }));
    // The uploaded document's test_results map holds a single key: the stored result's apiId.
    EXPECT_EQ(uploads->written[0].value("test_results").toMap().keys(), QStringList{result->apiId()});
}

TEST_F(EarTestFlowTest, BothEarsRunGoesStraightToTheEndWithOneListForEachEar)
{
    // With no headphones the single ear run tests both ears. Its end leads straight to the
    // finished scene with no between-ears step.
    startFlow(HTHeadphonesDescription::NoHeadphones);
    runEarToTheEnd();
    EXPECT_EQ(top()->sceneIdentifier(), QString::fromLatin1(UserTestController::kFinishedScene));
    ASSERT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 1);
    const HearingTestResult result = HearingTestsDataManager::sharedInstance().itemAtIndex(0);
    EXPECT_FALSE(result->leftEarResults().empty());
    // Both lists hold the same samples taken in the one run.
    EXPECT_EQ(result->leftEarResults(), result->rightEarResults());
}

namespace {

/// An output that cannot carry an ear's test, and what the listener is told.
struct UnfitOutputCase {
    // Shown by SCOPED_TRACE so that a failure names its case.
    const char* name;
    // The ear the session under test is built for.
    TestEar ear;
    QString portType;
    bool muted;
    float volume;
    int channels;
    // The localisation key of the one message that outputInterrupted is expected to carry.
    const char* reasonKey;
};

// Each row changes exactly one thing from the fit reading: unmuted, volume 0.5, 2 channels, and
// headphones for a single ear or the speaker for Both. For example, "one channel" differs only in
// channels = 1.
const UnfitOutputCase kUnfitOutputCases[] = {
    {"muted", TestEar::Left, AudioOutputRoute::Headphones, true, 0.5f, 2, "hearing_test.output.muted"},
    {"volume turned up", TestEar::Right, AudioOutputRoute::Headphones, false, 0.8f, 2, "hearing_test.output.volume_changed"},
    {"volume turned down", TestEar::Both, AudioOutputRoute::Speaker, false, 0.2f, 2, "hearing_test.output.volume_changed"},
    {"one ear on the speakers", TestEar::Right, AudioOutputRoute::Speaker, false, 0.5f, 2, "hearing_test.output.headphones_gone"},
    {"one channel", TestEar::Right, AudioOutputRoute::Headphones, false, 0.5f, 1, "hearing_test.output.mono"},
    {"both ears on headphones", TestEar::Both, AudioOutputRoute::Headphones, false, 0.5f, 2,
     "hearing_test.output.headphones_appeared"},
};

}  // namespace

TEST_F(EarTestFlowTest, AnEarDoesNotStartOnAnOutputThatCannotCarryItUntilTheOutputIsFit)
{
    for (const UnfitOutputCase& c : kUnfitOutputCases) {
        SCOPED_TRACE(c.name);
        // A Both ear needs the no-headphones start so that startFlow's fit port is the speaker.
        startFlow(c.ear == TestEar::Both ? HTHeadphonesDescription::NoHeadphones : HTHeadphonesDescription::OnEar);
        // Saved so the fit route can be restored after the unfit reading has been checked.
        const QStringList fitPorts = route->portTypes;
        route->muted = c.muted;
        route->volume = c.volume;
        route->channels = c.channels;
        route->portTypes = {c.portType};
        QStringList interruptions;
        // This session is built here instead of using the flow's ear screen, so it reads the route
        // set just above. The ear screen's own session is never started.
        EarTestSession session(c.ear, flow, std::make_unique<OfflineToneOutput>());
        QObject::connect(&session, &EarTestSession::outputInterrupted, [&](const QString& why) { interruptions << why; });
        session.start();
        // Starting on an unfit output pauses at once and sends exactly one message.
        EXPECT_TRUE(session.isPaused());
        EXPECT_EQ(interruptions, QStringList{Localization::localizedString(QString::fromLatin1(c.reasonKey))});
        EXPECT_FALSE(session.pressHearingButton());
        // 200 s of clock while paused takes no samples and ends nothing.
        clock->advance(200'000);
        EXPECT_TRUE(session.resultsArray().empty());
        session.resumeTest();  // refused while the output stays so
        EXPECT_TRUE(session.isPaused());

        route->muted = false;
        route->volume = 0.5f;
        route->channels = 2;
        // The port goes back through the setter, so the route's change is reported.
        route->setPortTypes(fitPorts);
        // Once every reading is fit again, resume is accepted and presses are taken.
        session.resumeTest();
        EXPECT_FALSE(session.isPaused());
        EXPECT_TRUE(session.pressHearingButton());
        session.releaseHearingButton();
    }
    // No ear runs to its end in any case, so nothing is stored.
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
}

TEST_F(EarTestFlowTest, AnOutputThatStopsCarryingTheEarMidRunStopsItAndDropsItsSamples)
{
    for (const UnfitOutputCase& c : kUnfitOutputCases) {
        SCOPED_TRACE(c.name);
        startFlow(c.ear == TestEar::Both ? HTHeadphonesDescription::NoHeadphones : HTHeadphonesDescription::OnEar);
        QStringList interruptions;
        EarTestSession session(c.ear, flow, std::make_unique<OfflineToneOutput>());
        QObject::connect(&session, &EarTestSession::outputInterrupted, [&](const QString& why) { interruptions << why; });
        session.start();
        ASSERT_TRUE(session.pressHearingButton());
        // Ten seconds held gives the session samples to lose.
        clock->advance(10'000);
        session.releaseHearingButton();
        ASSERT_FALSE(session.resultsArray().empty());

        // Each reading of the route comes with its own signal, as the audio server reports it.
        route->channels = c.channels;
        // Channels are assigned without a signal, and the three setters each signal. In the mono
        // case only unchanged values are signalled, yet the interruption still arrives, so the
        // session rereads the whole route on any signal.
        route->setVolume(c.volume);
        route->setMuted(c.muted);
        route->setPortTypes({c.portType});
        // Even with three signals arriving, exactly one message is expected.
        EXPECT_EQ(interruptions, QStringList{Localization::localizedString(QString::fromLatin1(c.reasonKey))});
        EXPECT_TRUE(session.isPaused());
        EXPECT_TRUE(session.resultsArray().empty());
        EXPECT_EQ(session.testController().currentTestDuration(), 0);
        clock->advance(200'000);
        EXPECT_TRUE(session.resultsArray().empty());
        // These are restored directly so the next case's startFlow begins on a fit route;
        // startFlow sets the port itself.
        route->muted = false;
        route->volume = 0.5f;
        route->channels = 2;
    }
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
}
