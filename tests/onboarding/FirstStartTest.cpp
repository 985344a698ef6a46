// The whole application on an empty home, on the private audio server: the splash hands over
// to onboarding, the user clicks through it, and the main screen comes in measuring; the next
// launch goes straight to the main screen, whose first start asks for notifications unless the
// user skipped them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <memory>

#include "startup/AppStartup.h"
#include "services/Constants.h"
#include "support/AppTestSupport.h"
#include "services/Localised.h"
#include "platform/views/ViewControllerLookup.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/snmMainViewController.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "platform/device/DeviceProfile.h"
#include "ui/gauges/SSCircleLoaderView.h"
#include "ui/Label.h"
#include "onboarding/OnboardingLaunch.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "onboarding/WhyYouNeedAppViewController.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/PulseTestSink.h"
#include "support/ScreenTestSupport.h"
#include "platform/views/KeyboardActivation.h"
#include "keyboard/KeyboardTestSupport.h"
#include "ui/PBStyledButton.h"
#include "ui/snmAnimateButtonView.h"

namespace {

/// Record streams this process has open on the audio server. Other test programs share the
/// server, so streams are counted by their client's process id.
int openCaptureStreams()
{
    // Lists the audio server's record streams; each listing carries its client's
    // application.process.id property.
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("source-outputs")});
    // Answers -1 when pactl does not finish within 10 seconds (this includes failing to start),
    // and SetUp fails on that.
    if (!pactl.waitForFinished(10000))
        return -1;
    const QString ownProcess =
        QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    // The quotes around the pid in the pattern keep pid 12 from also matching 123.
    return int(QString::fromUtf8(pactl.readAllStandardOutput()).count(ownProcess));
}

/// Counts the notification questions and answers each with "Don't Allow".
class CountingNotificationPrompt : public NotificationAuthorizationPrompt {
public:
    // Answers at once with a refusal, which is why the status ends up Denied in the test that
    // counts one question.
    void askForAuthorization(std::function<void(bool granted)> answer) override
    {
        ++asked;
        answer(false);
    }
    int asked = 0;
};

class FirstStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();
        sink = std::make_unique<PulseTestSink>(QStringLiteral("firststart"));
        ASSERT_TRUE(sink->isReady());
        // A looping tone on the test sink gives the meter a level above zero to read later.
        ASSERT_TRUE(sink->playLooped(PulseTestSink::sine(1000, 0.05, 441)));
        // The test's own source feeds on its sink through a record stream of the server's.
        streamsBeforeLaunch = openCaptureStreams();
        ASSERT_GE(streamsBeforeLaunch, 0) << "pactl answers";
    }
    void TearDown() override
    {
        // The window goes first so that the deletes it schedules are run by the flush, and the
        // prompt is reset for the next test.
        window.reset();
        ScreenTestSupport::flushDeferredDeletes();
        UserNotificationCenter::setAuthorizationPrompt(nullptr);
    }

    /// Launches a user who finished onboarding without answering the notification question;
    /// answers the prompt that counts the questions from then on.
    std::shared_ptr<CountingNotificationPrompt> launchOnboardedWithoutNotificationAnswer()
    {
        // With the finished flag stored before launch, startup goes past onboarding to the main
        // screen.
        UserDefaults::standard().setBool(true, QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey));
        launch();
        auto prompt = std::make_shared<CountingNotificationPrompt>();
        // Installed only after launch() returns, so the prompt counts questions asked from then
        // on.
        UserNotificationCenter::setAuthorizationPrompt(prompt);  // in place of the launch's own
        return prompt;
    }

    void launch()
    {
        // Points the app's input at the test sink's source before launch, so recording hears the
        // test tone.
        AudioSession::sharedInstance().setPreferredInput(sink->sourceName());
        // Resetting the unique_ptr deletes any earlier window before the new one takes its place.
        window.reset(AppStartup::launch());
        window->show();
    }

    template <class T>
    T* waitForFront()
    {
        T* screen = nullptr;
        // The wait's result is ignored: a T found mid-transition when the time runs out is still
        // returned, and callers assert on null.
        TestSupport::waitUntil([&] {
            screen = dynamic_cast<T*>(ViewControllerLookup::currentViewController());
            return screen && ScreenTestSupport::transitionsIdle(*window);
        });
        return screen;
    }

    bool answerAlert(const char* titleKey, const char* actionKey)
    {
        auto* alert = waitForFront<AlertController>();
        // Titles are compared in their localised form; false when another screen is in front or a
        // different question is asked.
        if (!alert || alert->title() != localised(QString::fromLatin1(titleKey)))
            return false;
        // Looks for the action by its localised title and clicks its button; false when no action
        // has that title.
        for (int i = 0; i < alert->actions().size(); ++i)
            if (alert->actions().at(i).title == localised(QString::fromLatin1(actionKey))) {
                alert->buttonForAction(i)->click();
                return true;
            }
        return false;
    }

    snmMainViewController* mainScreenAsRoot()
    {
        snmMainViewController* screen = nullptr;
        TestSupport::waitUntil([&] {
            auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
            screen = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
            return screen != nullptr;
        }, 30000);
        return screen;
    }

    /// Walks the default first-start flow: privacy (microphone, notifications), use reason.
    void walkOnboarding(const char* microphoneAnswer)
    {
        auto* privacy = waitForFront<PrivacyPolicyViewController>();
        ASSERT_NE(privacy, nullptr) << "the splash hands over to onboarding";
        // Checked against the baseline while the privacy step is in front, before any microphone
        // answer.
        EXPECT_EQ(openCaptureStreams(), streamsBeforeLaunch) << "nothing records before the microphone is answered";
        privacy->btnContinue()->click();
        ASSERT_TRUE(answerAlert("microphone.permission.title", microphoneAnswer));
        ASSERT_TRUE(answerAlert("notifications.permission.title", "notifications.permission.allow"));
        auto* reasons = waitForFront<WhyYouNeedAppViewController>();
        ASSERT_NE(reasons, nullptr);
        // A lone release at (10, 10) inside the option stands for the click on the second reason.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(reasons->option(1), &release);  // a click on the second answer
    }

    /// The control a user who wants to go on uses on the screen in front now (Continue, the
    /// accepting answer of a question, the second use reason), or none.
    static QWidget* goOnControl()
    {
        ViewController* front = ViewControllerLookup::currentViewController();
        if (auto* privacy = dynamic_cast<PrivacyPolicyViewController*>(front))
            return privacy->btnContinue();
        if (auto* reasons = dynamic_cast<WhyYouNeedAppViewController*>(front))
            return reasons->option(1);
        // For a question, the first action with the Default style is the accepting one.
        if (auto* alert = dynamic_cast<AlertController*>(front))
            for (int i = 0; i < alert->actions().size(); ++i)
                if (alert->actions().at(i).style == AlertAction::Style::Default)
                    return alert->buttonForAction(i);
        return nullptr;
    }

    bool mainScreenIsRoot() const
    {
        auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
        return stack && dynamic_cast<snmMainViewController*>(stack->topViewController());
    }

    /// Sends a key to the widget with the keyboard focus, as a keyboard would.
    static void pressKey(Qt::Key key)
    {
        // Does nothing when no widget has the focus.
        if (QWidget* focused = QApplication::focusWidget())
            QTest::keyClick(focused, key);
    }

    std::unique_ptr<PulseTestSink> sink;
    std::unique_ptr<Window> window;
    int streamsBeforeLaunch = 0;
};

TEST_F(FirstStartTest, ANewUserClicksThroughOnboardingToTheMeasuringMainScreenAndIsNotAskedAgain)
{
    launch();
    walkOnboarding("OK");
    snmMainViewController* screen = mainScreenAsRoot();
    ASSERT_NE(screen, nullptr) << "the end of the flow brings the main screen";
    // The recorder must be active first; the stream count is then polled until the new capture
    // shows up on the server.
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return openCaptureStreams() > streamsBeforeLaunch; })) << "the meter records";
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey)));

    // Destroys the window, runs the pending deletes and relaunches; stored defaults stay, so the
    // second launch sees the finished flag.
    window.reset();
    ScreenTestSupport::flushDeferredDeletes();
    AppTestSupport::relaunch();
    launch();
    bool onboardingSeen = false;
    snmMainViewController* again = nullptr;
    TestSupport::waitUntil([&] {
        // Latched with ||, so a privacy step shown only briefly while waiting still counts as
        // seen.
        onboardingSeen = onboardingSeen || dynamic_cast<PrivacyPolicyViewController*>(ViewControllerLookup::currentViewController());
        auto* stack = dynamic_cast<NavigationController*>(window->rootViewController());
        again = stack ? dynamic_cast<snmMainViewController*>(stack->topViewController()) : nullptr;
        return again != nullptr;
    }, 30000);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(onboardingSeen) << "the second start goes straight to the main screen";
}

/// How the main screen's gauge is laid out: the frame of its circle's view, the ring's radius
/// and the font of the level's digits.
struct GaugeLayout {
    QSize gaugeSize;
    QRect circleFrame;
    double ringRadius = 0;
    QFont centreFont;
};

// Returns an empty layout with radius 0 when the gauge is not a circle loader; the ASSERT_GT on
// the radius then fails.
GaugeLayout gaugeLayoutOf(snmMainViewController* screen)
{
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    if (!gauge)
        return {};
    const SSCircleLoaderView* circle = gauge->circleLoaderView();
    return {gauge->view()->size(), circle->geometry(), circle->dbRadius(), gauge->lblCenter()->font()};
}

TEST_F(FirstStartTest, AFirstStartAtTabletSizeLaysTheGaugeOutAsEveryLaterStartDoes)
{
    // The tablet preset is set before each launch, so both starts build their window at its size.
    const auto launchAsTablet = [this] {
        DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPad Pro 11")));
        launch();
    };
    const auto settledLayout = [this](snmMainViewController* screen) {
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            // 834 by 1194 is the size the window must have on the first launch, as the assert
            // below requires.
            return ScreenTestSupport::transitionsIdle(*window) && screen->view()->size() == QSize(834, 1194);
        }));
        // Flushes pending layout so the circle and font are read after the final pass.
        QCoreApplication::sendPostedEvents();
        return gaugeLayoutOf(screen);
    };
    launchAsTablet();
    ASSERT_EQ(window->size(), QSize(834, 1194)) << "the first start runs at the tablet's size";
    walkOnboarding("OK");
    snmMainViewController* screen = mainScreenAsRoot();
    ASSERT_NE(screen, nullptr);
    const GaugeLayout first = settledLayout(screen);
    window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("first-start-tablet-meter.png")));
    ASSERT_GT(first.ringRadius, 0);
    const auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    // Diameter plus line width must fit: a radius of 150 and a line width of 10 need a width of at
    // least 320.
    EXPECT_LE(2 * (first.ringRadius + gauge->circleLoaderView()->dbLineWidth()), first.circleFrame.width())
        << "the ring fits its view from side to side";

    window.reset();
    ScreenTestSupport::flushDeferredDeletes();
    AppTestSupport::relaunch();
    launchAsTablet();
    snmMainViewController* again = mainScreenAsRoot();
    ASSERT_NE(again, nullptr);
    const GaugeLayout later = settledLayout(again);
    window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("second-start-tablet-meter.png")));
    // Each field of the first start must equal the relaunch's, with the radius compared as a
    // double.
    EXPECT_EQ(first.gaugeSize, later.gaugeSize);
    EXPECT_EQ(first.circleFrame, later.circleFrame);
    EXPECT_DOUBLE_EQ(first.ringRadius, later.ringRadius);
    EXPECT_EQ(first.centreFont.pointSizeF(), later.centreFont.pointSizeF()) << "the level's digits are as large";
}

TEST_F(FirstStartTest, ContinuingWhileThePrivacyStepFadesInStillAsksForTheMicrophone)
{
    launch();
    PrivacyPolicyViewController* privacy = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        privacy = dynamic_cast<PrivacyPolicyViewController*>(ViewControllerLookup::currentViewController());
        // Waits for the step while its presentation is still running, so the click below lands
        // mid-transition.
        return privacy && privacy->isBeingPresented();
    }));
    privacy->btnContinue()->click();  // the step is still arriving
    ASSERT_TRUE(answerAlert("microphone.permission.title", "OK")) << "the question waits for the step, it is not lost";
    ASSERT_TRUE(answerAlert("notifications.permission.title", "notifications.permission.allow"));
    EXPECT_NE(waitForFront<WhyYouNeedAppViewController>(), nullptr) << "the flow goes on";
}

TEST_F(FirstStartTest, AUserClickingAsFastAsTheScreensAllowReachesTheMainScreen)
{
    launch();
    int clicks = 0;
    // On each poll clicks the visible go-on control, if there is one, and counts it; 60 seconds in
    // all.
    const bool reached = TestSupport::waitUntil([&] {
        if (QWidget* control = goOnControl(); control && control->isVisible()) {
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
            ++clicks;
        }
        return mainScreenIsRoot();
    }, 60000);
    EXPECT_TRUE(reached) << "after " << clicks << " clicks the front screen is "
                         << (ViewControllerLookup::currentViewController()
                                 ? ViewControllerLookup::currentViewController()->metaObject()->className()
                                 : "none");
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QString::fromLatin1(OnboardingLaunch::kFlowFinishedKey)));
}

TEST_F(FirstStartTest, AKeyboardOnlyUserFinishesOnboardingWithTabSpaceAndReturnAndTheMeterReadsTheTone)
{
    launch();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // After more than 8 Tabs without an answer the poll stops pressing keys and waits out the
    // time, so the failure names the screen that was stuck.
    constexpr int kMostTabsToAControl = 8;
    int tabsSinceLastAnswer = 0;
    int answers = 0;
    int alertsAnswered = 0;
    const bool reached = TestSupport::waitUntil([&] {
        if (mainScreenIsRoot())
            return true;
        QWidget* control = goOnControl();
        // Presses nothing while a transition runs or no go-on control is in front.
        if (!control || !ScreenTestSupport::transitionsIdle(*window) || tabsSinceLastAnswer > kMostTabsToAControl)
            return false;
        // A question answers Return with its default action: no Tab needed.
        if (dynamic_cast<AlertController*>(ViewControllerLookup::currentViewController())) {
            // Return goes to the focused widget, or to the window when nothing has the focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Return);
            ++alertsAnswered;
            ++answers;
            return false;
        }
        if (QApplication::focusWidget() != control) {
            // Tab moves the focus one stop at a time until the sought control holds it.
            QTest::keyClick(window.get(), Qt::Key_Tab);
            ++tabsSinceLastAnswer;
            // Every stop on the way is one the user sees, with its ring, not only the one sought.
            if (QWidget* stop = QApplication::focusWidget())
                KeyboardTest::expectStopInSightWithRing(*window, stop, ViewControllerLookup::currentViewController()->metaObject()->className());
            return false;
        }
        EXPECT_TRUE(KeyboardActivation::isFocusRingShown(control)) << "the focused control shows that it has the focus";
        // Space activates the focused control; the Tab count starts again for the next screen.
        pressKey(Qt::Key_Space);
        tabsSinceLastAnswer = 0;
        ++answers;
        return false;
    }, 60000);
    ASSERT_TRUE(reached) << answers << " answers given; " << tabsSinceLastAnswer << " Tab presses did not reach the next control on "
                         << (ViewControllerLookup::currentViewController()
                                 ? ViewControllerLookup::currentViewController()->metaObject()->className()
                                 : "none");
    // At least two alerts: the microphone and the notification questions.
    EXPECT_GE(alertsAnswered, 2) << "the microphone and the notification questions were answered with Return";
    EXPECT_EQ(AudioSession::sharedInstance().recordPermission(), AudioSession::RecordPermission::Granted)
        << "Return allowed the microphone";
    snmMainViewController* screen = mainScreenAsRoot();
    ASSERT_NE(screen, nullptr);
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    // toInt() gives 0 for empty or non-numeric text, so only a reading above zero passes.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return gauge->lblCenter()->text().toInt() > 0; }))
        << "the meter shows a live reading of the tone, not '" << gauge->lblCenter()->text().toStdString() << "'";
}

TEST_F(FirstStartTest, RefusingTheMicrophoneLeadsOnAndTheMeterSaysItCannotMeasure)
{
    launch();
    walkOnboarding("microphone.permission.dont_allow");
    ASSERT_NE(mainScreenAsRoot(), nullptr);
    // After a refusal, an alert must come to the front over the main screen.
    auto* alert = waitForFront<AlertController>();
    ASSERT_NE(alert, nullptr) << "the refusal is explained";
    EXPECT_EQ(alert->title(), Localization::localizedString(QStringLiteral("permissionDeniedTitle")));
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
    // No capture stream beyond the baseline: the meter does not record without the microphone.
    EXPECT_EQ(openCaptureStreams(), streamsBeforeLaunch) << "no capture without the microphone";
}

TEST_F(FirstStartTest, TheMainScreensFirstStartAsksForNotificationsWhenNobodyAskedBefore)
{
    const auto prompt = launchOnboardedWithoutNotificationAnswer();
    ASSERT_NE(mainScreenAsRoot(), nullptr);
    // Asked exactly once; the prompt refuses, so the status becomes Denied.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return prompt->asked == 1; }));
    EXPECT_EQ(UserNotificationCenter::current().authorizationStatus(), NotificationAuthorizationStatus::Denied);
}

TEST_F(FirstStartTest, TheMainScreenDoesNotAskAUserWhoSkippedTheNotificationStep)
{
    // The skip mark is stored before launch, so the main screen's first start sees it.
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::pushRequestSkipped));
    const auto prompt = launchOnboardedWithoutNotificationAnswer();
    ASSERT_NE(mainScreenAsRoot(), nullptr);
    EXPECT_TRUE(UserDefaults::standard().hasStoredValue(QStringLiteral("mainViewContrStart"))) << "its first start ran";
    // Asking starts at once when the screen loads, and its first step stores this mark.
    EXPECT_FALSE(UserDefaults::standard().hasStoredValue(QStringLiteral("firstRequestPush")));
    EXPECT_EQ(prompt->asked, 0);
    // Never asked, so the status is still NotDetermined.
    EXPECT_EQ(UserNotificationCenter::current().authorizationStatus(), NotificationAuthorizationStatus::NotDetermined);
}

}  // namespace
