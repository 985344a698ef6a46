// The ear-test screens in the flow: the tutorial starts the test, the hearing button takes
// samples while held, the bar buttons pause and stop, Esc asks before leaving, and a whole run
// moves the flow on.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTest>

#include "HearingFlowSupport.h"
#include "keyboard/KeyboardTestSupport.h"
#include "support/AppTestSupport.h"
#include "hearing/FakeHearingClock.h"
#include "hearing/HearingTestSupport.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/HearingToneOutputs.h"
#include "hearing/UserTestController.h"
#include "hearing/screens/flow/EarTestViewController.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "hearing/screens/flow/HearTestStepBars.h"
#include "platform/audio/OfflineToneOutput.h"
#include "platform/audio/TonePlaybackStream.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/health/HealthStore.h"
#include "platform/views/AlertController.h"
#include "platform/views/Storyboard.h"
#include "support/PulseTestSink.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

using HearingFlowSupport::FlowWindow;

namespace {

// Each test gets its own fixture, so a new FakeHearingClock, a new FakeOutputRoute and a new
// FlowWindow; the clock is installed when the fixture is built, before SetUp runs, so tests move
// test time only through clock->advance().
class EarTestScreensTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every tone output the flow asks for from here on is an OfflineToneOutput; tests that
        // need a refusing, failing or real output install their own maker after SetUp, which
        // replaces this one.
        HearingToneOutputs::setMakerForTesting([] { return std::make_unique<OfflineToneOutput>(); });
        // The fixture's route becomes the shared one, so startTest() can set its port types before
        // the flow reads them; tests that need another channel count share their own route
        // instead.
        AudioOutputRoute::setShared(route);
        // The page between the ears and the last page come from the results screens; a plain
        // stand-in shows where the flow went.
        for (const char* scene : {UserTestController::kBetweenEarsScene, UserTestController::kFinishedScene})
            Storyboard::registerScene("HearTest", scene, [] { return new BetweenEarsStandIn; });
    }

    /// A tutorial for `headphones` in a presented flow; the test starts from it.
    EarTestViewController* startTest(qint32 headphones)
    {
        // The output the connect step would have found for this choice.
        route->portTypes = {headphones == HTHeadphonesDescription::NoHeadphones ? AudioOutputRoute::Speaker
                                                                                 : AudioOutputRoute::Headphones};
        // The tutorial is handed to a navigation controller that the window presents, and the test
        // starts from the tutorial's screen, just as the user would start it.
        auto* tutorial = new HTShortTutorialViewController;
        tutorial->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(headphones));
        // A flow that cannot be presented gives nullptr, and every caller checks the result with
        // ASSERT_TRUE before using it.
        if (!screen.present(new HearTestTransparentNavigationController(tutorial)))
            return nullptr;
        // Clicking the first option starts the test; the ear's screen is then waited for rather
        // than read at once, and waitForTop's answer is returned as it is.
        tutorial->btnOption1()->click();
        return screen.waitForTop<EarTestViewController>();
    }
    /// The alert `ear` presents, once its buttons exist; none when no alert came.
    AlertController* waitForAlertWithButtons(EarTestViewController& ear)
    {
        // Set on each check, so after a timeout this holds whatever the last check found: null, or
        // an alert that is not yet ready.
        AlertController* alert = nullptr;
        TestSupport::waitUntil([&] {
            alert = dynamic_cast<AlertController*>(ear.presentedViewController());
            // Only an alert whose view is loaded, whose first button exists and whose presentation
            // has ended counts, so a test can click its buttons right away.
            return alert && alert->isViewLoaded() && alert->buttonForAction(0) && !alert->isBeingPresented();
        });
        return alert;
    }
    /// A one-ear test on an offline output (`output`) that fails after 20 s of answers.
    EarTestViewController* earWhoseToneStopped()
    {
        // The maker captures this so that `output` points at the output the flow creates; if the
        // flow creates more than one, `output` points at the latest.
        HearingToneOutputs::setMakerForTesting([this] {
            auto made = std::make_unique<OfflineToneOutput>();
            output = made.get();
            return made;
        });
        EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
        // Without an ear or an output there is nothing to fail, so callers get nullptr and stop at
        // their ASSERT_TRUE.
        if (!ear || !output)
            return nullptr;
        // Emitting pressed() rather than clicking keeps the button held, so the 20 s that follow
        // are all spent answering.
        emit ear->btnIHearIt()->pressed();
        clock->advance(20'000);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_FALSE(ear->session()->resultsArray().empty());
        // The output fails while the session still holds answers, which the alert tests then
        // expect to be emptied.
        output->failWhileRunning(QStringLiteral("The audio server ended the tone stream"));
        // One more second of clock time passes after the failure, so the session has run on a
        // failed output before callers look for the alert.
        clock->advance(1'000);
        return ear;
    }
    PaletteColor hearingButtonColor(EarTestViewController& ear)
    {
        // The cast is unchecked and assumes that the hearing button is a PBStyledButton, which is
        // the type whose background colour the tests compare.
        return static_cast<PBStyledButton*>(ear.btnIHearIt())->backgroundColor();
    }

    // Registered in SetUp for both the between-ears scene and the finished scene; a test that
    // finds it on top knows the flow went on to one of them.
    class BetweenEarsStandIn : public ViewController, public HearingTestFlowStep {
    public:
        void setUserTestController(std::shared_ptr<UserTestController> controller) override { flow = std::move(controller); }
        std::shared_ptr<UserTestController> flow;
    };

    std::shared_ptr<FakeHearingClock> clock = FakeHearingClock::install();
    std::shared_ptr<HearingFlowSupport::FakeOutputRoute> route = std::make_shared<HearingFlowSupport::FakeOutputRoute>();
    // Null until earWhoseToneStopped() has run its maker; no other test reads it.
    OfflineToneOutput* output = nullptr;  // the ear's output, once earWhoseToneStopped() made it
    FlowWindow screen;
};

/// Where the hearing button sits on its screen once pending layouts ran.
QPoint hearingButtonPlace(EarTestViewController& ear)
{
    // Pending layout requests are handled first, so the place reflects any relayout that pausing
    // or resuming has asked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The place is taken in the ear view's own coordinates, so the tests can compare it before and
    // after a pause.
    return ear.btnIHearIt()->mapTo(ear.view(), QPoint());
}

}  // namespace

TEST_F(EarTestScreensTest, TheTutorialStartsTheLeftEarWithItsBarAndTitle)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    // With on-ear headphones the flow starts with the left ear, on its own subclass of the ear
    // screen.
    ASSERT_TRUE(dynamic_cast<LeftEarTestViewController*>(ear));
    EXPECT_EQ(ear->testEar(), TestEar::Left);
    EXPECT_EQ(ear->stepNumber(), 1);
    auto* bar = dynamic_cast<HearTestTopStepBarViewController*>(ear->stepViewController());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->currentStep(), 1);
    // Only the first line of the title is compared; anything after its first line break is left
    // out of the check.
    EXPECT_EQ(ear->lblTitle()->text().section('\n', 0, 0),
              Localization::localizedString(QStringLiteral("hearing_test.testing_left_ear")));
    // The back button is hidden while an ear is tested, so leaving goes through the stop button or
    // Esc.
    EXPECT_TRUE(ear->navigationItem().hidesBackButton());
    EXPECT_TRUE(ear->pauseButton());
    EXPECT_TRUE(ear->stopButton());
}

TEST_F(EarTestScreensTest, WithoutHeadphonesBothEarsAreTestedAtOnce)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::NoHeadphones);
    ASSERT_TRUE(ear);
    EXPECT_EQ(ear->testEar(), TestEar::Both);
    // Testing both ears at once gives step number 0, where the left ear of a two-ear run is step
    // 1.
    EXPECT_EQ(ear->stepNumber(), 0);
    EXPECT_EQ(ear->lblTitle()->text().section('\n', 0, 0),
              Localization::localizedString(QStringLiteral("hearing_test.testing_both_ears")));
}

TEST_F(EarTestScreensTest, HoldingTheButtonTakesSamplesAndPausedPressesAreIgnored)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear && ear->session());
    ASSERT_TRUE(ear->session()->testController().isRunning());
    // Two seconds pass before the first press, so the answers taken from this point on come from
    // the held button.
    clock->advance(2'000);
    emit ear->btnIHearIt()->pressed();
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kPressedColor));
    clock->advance(1'200);
    emit ear->btnIHearIt()->released();
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kReleasedColor));
    // Three samples for this press of 1.2 s; the later pause check compares against this same
    // count.
    EXPECT_EQ(ear->session()->resultsArray().size(), 3u);
    EXPECT_GT(ear->progress(), 0.0);

    ear->pauseButton()->click();
    EXPECT_TRUE(ear->session()->isPaused());
    // While paused, a press neither changes the colour nor takes samples: the count stays at
    // three.
    emit ear->btnIHearIt()->pressed();
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kReleasedColor));
    emit ear->btnIHearIt()->released();
    EXPECT_EQ(ear->session()->resultsArray().size(), 3u);

    // Restart drops all answers and leaves the session paused, so the pause button now shows as a
    // play button.
    ear->restartButton()->click();
    EXPECT_TRUE(ear->session()->resultsArray().empty());
    EXPECT_TRUE(ear->session()->isPaused());
    ear->pauseButton()->click();  // now the play button
    EXPECT_FALSE(ear->session()->isPaused());
}

TEST_F(EarTestScreensTest, AWholeLeftRunLeadsToThePageBetweenTheEars)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear);
    // Sixteen rounds of 5 + 2 + 3 s give 160 s of clock, past the 150 s after which the controller
    // test shows the clock ending a test.
    for (int i = 0; i < 16; ++i) {
        clock->advance(5'000);
        emit ear->btnIHearIt()->pressed();
        clock->advance(2'000);
        emit ear->btnIHearIt()->released();
        clock->advance(3'000);
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return screen.topAs<BetweenEarsStandIn>() != nullptr; }));
    // Reaching the page between the ears stores nothing; results are kept only after both ears.
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0) << "nothing stored between the ears";
}

/// The remote switch that hides going back: at its default, and on.
struct BackSwitchCase {
    const char* name;
    QByteArray remoteConfiguration;  // empty: the default
    // Gives gtest the case's name when it prints a parameter, instead of raw bytes.
    friend void PrintTo(const BackSwitchCase& c, std::ostream* os) { *os << c.name; }
};

/// An ear under way, to be left by the stop button or the keyboard.
class LeavingAStartedEar : public EarTestScreensTest, public testing::WithParamInterface<BackSwitchCase> {
protected:
    void SetUp() override
    {
        EarTestScreensTest::SetUp();
        CloudDocumentStore::setSharedForTesting(uploads);
        // Only a non-empty configuration is applied, so the Default case runs with the remote
        // switch at its default.
        if (!GetParam().remoteConfiguration.isEmpty())
            ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(GetParam().remoteConfiguration));
        // The window must be active for key presses to reach the focused control; the tests below
        // depend on Tab, Esc and Return.
        screen.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen.window));
    }
    // Background work is finished at the end of each test, so none of it runs into the next test's
    // checks.
    void TearDown() override { HearingTestSupport::finishBackgroundWork(); }

    /// An ear started in a new flow, with samples taken, so there is something that could be stored.
    EarTestViewController* startEarWithSamples()
    {
        EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
        if (!ear || !ear->session() || !ear->session()->testController().isRunning())
            return nullptr;
        emit ear->btnIHearIt()->pressed();
        clock->advance(2'000);
        emit ear->btnIHearIt()->released();
        // An ear without samples gives nullptr, since the leaving tests need answers that could
        // have been stored.
        return ear->session()->resultsArray().empty() ? nullptr : ear;
    }
    /// A key as the user presses it: to the control with the focus, else to the window.
    void press(Qt::Key key) { KeyboardTest::pressOnFocus(&screen.window, key); }
    /// The flow is gone and nothing of the test was kept: no result in the list or in the
    /// user-defaults store, no upload, no audiogram in the health store, also once the test
    /// time would have been over.
    void expectFlowGoneAndNothingStored()
    {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); })) << "the flow ends";
        // 200 s more is past the 150 s of a test, so an ear that was still running would have
        // ended and could have stored a result.
        clock->advance(200'000);
        // Background work is drained before the stores are checked, so a late write would show up
        // in the checks below.
        HearingTestSupport::finishBackgroundWork();
        EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
        EXPECT_FALSE(UserDefaults::standard().hasStoredValue(QString::fromLatin1(HearingTestsDataManager::kResultsKey)));
        EXPECT_EQ(uploads->reads, 0);
        EXPECT_TRUE(uploads->written.isEmpty());
        // A health store that answers with no value counts as empty.
        EXPECT_TRUE(HealthStore::shared().samples(HealthSampleType::Audiogram).value_or(std::vector<HealthSample>()).empty());
    }

    std::shared_ptr<HearingTestSupport::CountingDocumentStore> uploads =
        std::make_shared<HearingTestSupport::CountingDocumentStore>();
};

TEST_P(LeavingAStartedEar, TabReachesTheStopButtonAndItShowsItsRing)
{
    EarTestViewController* ear = startEarWithSamples();
    ASSERT_TRUE(ear);
    ASSERT_TRUE(ear->stopButton());
    // Tab must reach the stop button from wherever the focus starts; the ring check follows only
    // once it has.
    ASSERT_TRUE(KeyboardTest::tabTo(screen.window, ear->stopButton())) << "Tab reaches the stop button";
    KeyboardTest::expectStopInSightWithRing(screen.window, ear->stopButton(), "ear test");
}

TEST_P(LeavingAStartedEar, EscAsksAndReturnKeepsTheTestGoing)
{
    EarTestViewController* ear = startEarWithSamples();
    ASSERT_TRUE(ear);
    const size_t samples = ear->session()->resultsArray().size();
    press(Qt::Key_Escape);
    AlertController* question = waitForAlertWithButtons(*ear);
    ASSERT_TRUE(question) << "Esc asks whether to leave";
    EXPECT_EQ(question->title(), Localization::localizedString(QStringLiteral("hearing_test.leave.title")));
    // The question pauses the session, so no tone goes on playing unanswered while it shows.
    EXPECT_TRUE(ear->session()->isPaused()) << "no tone plays unanswered under the question";

    // Return takes the question's default action, which here keeps the test going.
    press(Qt::Key_Return);
    // Both the alert's dismissal and the window's transitions must end before the ear's screen is
    // checked again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !ear->presentedViewController() && ScreenTestSupport::transitionsIdle(screen.window); }));
    EXPECT_EQ(screen.top(), ear) << "the ear's screen stays";
    EXPECT_FALSE(ear->session()->isPaused());
    EXPECT_TRUE(ear->session()->testController().confirmPlaying()) << "the tone plays on";
    EXPECT_EQ(ear->session()->resultsArray().size(), samples) << "the answers so far are kept";
    emit ear->btnIHearIt()->pressed();
    clock->advance(1'000);
    emit ear->btnIHearIt()->released();
    EXPECT_GT(ear->session()->resultsArray().size(), samples) << "the hearing button takes samples again";
}

TEST_P(LeavingAStartedEar, TheStopButtonAndEscWithLeaveEndTheFlowAndStoreNothing)
{
    // Both ways to leave run one after the other in the same test, each on a new flow started by
    // startEarWithSamples().
    const struct {
        const char* way;
        std::function<void(EarTestViewController&)> leave;
    } ways[] = {
        {"stop button",
         [](EarTestViewController& ear) {
             ASSERT_TRUE(ear.stopButton()) << "the stop button shows";
             QTest::mouseClick(ear.stopButton(), Qt::LeftButton);
         }},
        {"Esc, then leave",
         [this](EarTestViewController& ear) {
             press(Qt::Key_Escape);
             AlertController* question = waitForAlertWithButtons(ear);
             ASSERT_TRUE(question) << "Esc asks whether to leave";
             // Two actions are expected, and the second one, at index 1, is the one that leaves.
             ASSERT_EQ(question->actions().size(), 2);
             QAbstractButton* leave = question->buttonForAction(1);
             EXPECT_EQ(leave->text(), Localization::localizedString(QStringLiteral("hearing_test.leave.leave")));
             QTest::mouseClick(leave, Qt::LeftButton);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        EarTestViewController* ear = startEarWithSamples();
        ASSERT_TRUE(ear);
        // An ASSERT inside the lambda returns only from the lambda, so ASSERT_NO_FATAL_FAILURE
        // stops the loop here as well.
        ASSERT_NO_FATAL_FAILURE(way.leave(*ear));
        ASSERT_NO_FATAL_FAILURE(expectFlowGoneAndNothingStored());
        // Transitions must settle before the next way presents a new flow in the same window.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(screen.window));
    }
}

// The name generator makes the test names end in the case names Default and BackHidden.
INSTANTIATE_TEST_SUITE_P(BackSwitch, LeavingAStartedEar,
                         testing::Values(BackSwitchCase{"Default", {}},
                                         BackSwitchCase{"BackHidden", R"({"hideInTestBackButton": true})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EarTestScreensTest, WithGoingBackHiddenAPausedTestShowsAPlayButtonThatResumesIt)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"hideInTestBackButton": true})"));
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear && ear->session());
    // While the test runs there is no right bar widget; a play button appears there only once the
    // test is paused.
    EXPECT_FALSE(ear->navigationItem().rightBarButtonWidget());
    // Minimising pauses, as a screen lock or the restart button does.
    NotificationCenter::defaultCenter().post(QStringLiteral("appWasMinimized"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ear->session()->isPaused(); }));
    // qobject_cast gives null if the widget is not a Button, so the ASSERT also checks the
    // widget's type.
    auto* play = qobject_cast<Button*>(ear->navigationItem().rightBarButtonWidget());
    ASSERT_TRUE(play);
    play->click();
    EXPECT_FALSE(ear->session()->isPaused());
    EXPECT_TRUE(ear->session()->testController().isRunning());
}

TEST_F(EarTestScreensTest, PausingReleasesAHeldButtonAndSaysPaused)
{
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear && ear->session());
    EXPECT_FALSE(ear->pausedLabel()->isVisibleTo(ear->view()));
    // The place is taken before the press, so it shows where the button sits while the test is
    // running.
    const QPoint runningPlace = hearingButtonPlace(*ear);
    emit ear->btnIHearIt()->pressed();
    clock->advance(1'000);
    ASSERT_EQ(ear->session()->resultsArray().size(), 3u);
    // Pausing while the button is still held must release the answer and leave the button where it
    // is.
    ear->pauseButton()->click();  // the button still held
    EXPECT_EQ(hearingButtonPlace(*ear), runningPlace) << "the button stays where the finger is";
    EXPECT_FALSE(ear->session()->testController().isResponding());
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kReleasedColor));
    EXPECT_TRUE(ear->pausedLabel()->isVisibleTo(ear->view()));
    EXPECT_EQ(ear->pausedLabel()->text(), Localization::localizedString(QStringLiteral("hearing_test.paused")));
    EXPECT_FALSE(ear->btnIHearIt()->isEnabled());
    // Ten paused seconds add no samples: the count stays at the three taken before the pause.
    clock->advance(10'000);
    EXPECT_EQ(ear->session()->resultsArray().size(), 3u);

    ear->pauseButton()->click();  // play
    EXPECT_FALSE(ear->pausedLabel()->isVisibleTo(ear->view()));
    EXPECT_EQ(hearingButtonPlace(*ear), runningPlace);
    EXPECT_TRUE(ear->btnIHearIt()->isEnabled());
}

TEST_F(EarTestScreensTest, ADoubleClickOnStartStartsOneTest)
{
    auto* tutorial = new HTShortTutorialViewController;
    tutorial->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(HTHeadphonesDescription::OnEar));
    ASSERT_TRUE(screen.present(new HearTestTransparentNavigationController(tutorial)));
    // Two direct calls and then a click must still start only one test: the flow holds the
    // tutorial and a single ear screen, two controllers in all.
    tutorial->startTest();
    tutorial->startTest();
    tutorial->btnOption1()->click();
    ASSERT_TRUE(screen.waitForTop<EarTestViewController>());
    EXPECT_EQ(screen.flow()->viewControllers().size(), 2);
}

TEST_F(EarTestScreensTest, AToneOutputThatCannotStartSaysSoInTheUsersLanguageAndOffersAWayOut)
{
    const QString serverDetail = QStringLiteral("Connection refused");
    HearingToneOutputs::setMakerForTesting([serverDetail] {
        auto output = std::make_unique<OfflineToneOutput>();
        // The output refuses to start, giving a server detail and a failure kind; the alert must
        // show the kind's localized reason and not the detail.
        output->refuseStart(serverDetail, ToneOutputFailure::NoServer);
        return output;
    });
    Localization::setLanguageOverride(QStringLiteral("zh-CN"));
    // The scope guard clears the language override when the test ends, even after a failed ASSERT.
    const auto backToEnglish = qScopeGuard([] { Localization::setLanguageOverride(QString()); });
    EarTestViewController* ear = startTest(HTHeadphonesDescription::OnEar);
    ASSERT_TRUE(ear);
    AlertController* alert = waitForAlertWithButtons(*ear);
    ASSERT_TRUE(alert);
    // The reason comes first, in the user's language; the server's own words go to the log.
    const QString reason = Localization::localizedString(QStringLiteral("hearing_test.output.reason.no_server"));
    // The localized reason is the first line of the message; the rest explains what happened to
    // the test.
    EXPECT_EQ(alert->message().section('\n', 0, 0), reason);
    EXPECT_FALSE(alert->message().contains(serverDetail));
    // No tone played: it did not stop, and nothing heard is lost.
    EXPECT_EQ(alert->title(), Localization::localizedString(QStringLiteral("hearing_test.output.not_started_title")));
    EXPECT_TRUE(alert->message().contains(Localization::localizedString(QStringLiteral("hearing_test.output.not_started_message"))));
    // No tone ever played, so the message for a tone that stopped must not appear.
    EXPECT_FALSE(alert->message().contains(Localization::localizedString(QStringLiteral("hearing_test.output.message"))));
    ASSERT_EQ(alert->actions().size(), 2);
    // The second action leaves; clicking it ends the flow without storing anything.
    EXPECT_EQ(alert->actions().at(1).title, Localization::localizedString(QStringLiteral("hearing_test.output.leave")));
    alert->buttonForAction(1)->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
}

TEST_F(EarTestScreensTest, AnOutputFailingMidTestSaysSoAndTheEarStartsAgain)
{
    EarTestViewController* ear = earWhoseToneStopped();
    ASSERT_TRUE(ear);
    AlertController* alert = waitForAlertWithButtons(*ear);
    ASSERT_TRUE(alert);
    // The tone played: it stopped, and what was heard since the last check is lost.
    EXPECT_EQ(alert->title(), Localization::localizedString(QStringLiteral("hearing_test.output.title")));
    EXPECT_TRUE(alert->message().contains(Localization::localizedString(QStringLiteral("hearing_test.output.message"))));
    EXPECT_TRUE(ear->session()->isPaused());
    // The answers taken before the failure are dropped and the progress starts from zero again.
    EXPECT_TRUE(ear->session()->resultsArray().empty());
    EXPECT_EQ(ear->progress(), 0.0);
    EXPECT_EQ(hearingButtonColor(*ear).resolved(), ColorPalette::colorWithHex(EarTestSession::kReleasedColor));

    // The first action retries, which resumes the session on the same output.
    alert->buttonForAction(0)->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !ear->presentedViewController(); }));
    EXPECT_FALSE(ear->session()->isPaused());
    EXPECT_TRUE(ear->session()->testController().isRunning());
}

TEST_F(EarTestScreensTest, ARetryWhileTheOutputStillFailsSaysTheToneDidNotStartAgain)
{
    EarTestViewController* ear = earWhoseToneStopped();
    ASSERT_TRUE(ear);
    AlertController* stopped = waitForAlertWithButtons(*ear);
    ASSERT_TRUE(stopped);
    ASSERT_EQ(stopped->title(), Localization::localizedString(QStringLiteral("hearing_test.output.title")));

    // The listener tries again while the output still cannot play.
    output->refuseStart(QStringLiteral("Connection refused"), ToneOutputFailure::NoServer);
    stopped->buttonForAction(0)->click();
    AlertController* retry = nullptr;
    // The wait ignores the first alert and accepts only a new one that is ready for clicks.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        retry = dynamic_cast<AlertController*>(ear->presentedViewController());
        return retry && retry != stopped && retry->buttonForAction(0) && !retry->isBeingPresented();
    }));
    EXPECT_EQ(retry->message().section('\n', 0, 0),
              Localization::localizedString(QStringLiteral("hearing_test.output.reason.no_server")));
    // A tone did play before, and its answers were set aside when it stopped: nothing more is
    // lost, but "nothing is lost" would not be true.
    EXPECT_EQ(retry->title(), Localization::localizedString(QStringLiteral("hearing_test.output.not_restarted_title")));
    EXPECT_TRUE(retry->message().contains(Localization::localizedString(QStringLiteral("hearing_test.output.not_restarted_message"))));
    // The not-started message would claim that nothing is lost, which is not true after a tone has
    // played.
    EXPECT_FALSE(retry->message().contains(Localization::localizedString(QStringLiteral("hearing_test.output.not_started_message"))));
    EXPECT_TRUE(ear->session()->isPaused());
    EXPECT_TRUE(ear->session()->resultsArray().empty());
    EXPECT_EQ(ear->progress(), 0.0);
}

TEST_F(EarTestScreensTest, AOneChannelOutputIsRefusedForATestOfOneEarAtATime)
{
    // This local route shadows the fixture's member; setShared makes this one, with a single
    // channel, the route the flow sees.
    auto route = std::make_shared<HearingFlowSupport::FakeOutputRoute>();
    route->channels = 1;
    AudioOutputRoute::setShared(route);
    auto* tutorial = new HTShortTutorialViewController;
    tutorial->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(HTHeadphonesDescription::OnEar));
    ASSERT_TRUE(screen.present(new HearTestTransparentNavigationController(tutorial)));
    tutorial->btnOption1()->click();
    // The refusal shows on the tutorial itself, and the flow keeps just that one screen.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dynamic_cast<AlertController*>(tutorial->presentedViewController()); }));
    EXPECT_EQ(dynamic_cast<AlertController*>(tutorial->presentedViewController())->message(),
              Localization::localizedString(QStringLiteral("hearing_test.mono_output.message")));
    EXPECT_EQ(screen.flow()->viewControllers().size(), 1);
}

TEST_F(EarTestScreensTest, BothEarsAtOnceNeedNoSecondChannel)
{
    auto route = std::make_shared<HearingFlowSupport::FakeOutputRoute>();
    route->channels = 1;
    AudioOutputRoute::setShared(route);
    EarTestViewController* ear = startTest(HTHeadphonesDescription::NoHeadphones);
    ASSERT_TRUE(ear);
    EXPECT_EQ(ear->testEar(), TestEar::Both);
}

TEST_F(EarTestScreensTest, TheAudioServerStoppingMidTestShowsWhyAndStoresNothing)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PrivatePulseServer server;
    PulseServerAddress address(server.address());
    ASSERT_TRUE(server.start());
    // A real playback stream is used here, so the failure comes from the private server stopping
    // rather than from an offline output.
    HearingToneOutputs::setMakerForTesting([] { return std::make_unique<TonePlaybackStream>(); });
    EarTestViewController* ear = startTest(HTHeadphonesDescription::NoHeadphones);
    ASSERT_TRUE(ear && ear->session());
    // The test waits until the stream confirms that it is playing, since the server may answer
    // only after a delay.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ear->session()->testController().confirmPlaying(); }));
    emit ear->btnIHearIt()->pressed();
    // Thirty seconds with the button held leave answers that must not be stored once the server
    // stops.
    clock->advance(30'000);
    ASSERT_FALSE(ear->session()->resultsArray().empty());

    server.stop();
    AlertController* alert = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // Each check moves the clock on by half a second, so checks driven by the clock keep
        // running while the real stream reports its failure.
        clock->advance(500);
        alert = dynamic_cast<AlertController*>(ear->presentedViewController());
        // The wait is for the second button, the one that leaves, as the test clicks it below.
        return alert && alert->isViewLoaded() && alert->buttonForAction(1) && !alert->isBeingPresented();
    }));
    EXPECT_TRUE(alert->message().contains(Localization::localizedString(QStringLiteral("hearing_test.output.message"))));
    EXPECT_TRUE(ear->pausedLabel()->isVisibleTo(ear->view()));
    // Two hundred more seconds would end a test that was still running, yet nothing is stored.
    clock->advance(200'000);
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
    alert->buttonForAction(1)->click();  // leave the test
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);
}
