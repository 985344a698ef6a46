// The steps after the tones: the way on from "test finished" and from the notification
// question, the questions asked once, the health-store offer and the adaptation path.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

#include "services/Localised.h"
#include "shell/NotificationPermissionAlert.h"
#include "hearing/HearingTestFlowSteps.h"
#include "hearing/UserInfoModel.h"
#include "hearing/screens/results/HTAfterTestSteps.h"
#include "hearing/screens/results/HTBetweenEarsScreens.h"
#include "hearing/screens/results/HTDemographicScreens.h"
#include "hearing/screens/results/HTHealthExportScreens.h"
#include "hearing/screens/results/HTYearPicker.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "HearingResultsScreenSupport.h"
#include "platform/health/HealthStore.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/AlertController.h"
#include "platform/views/ViewControllerLookup.h"
#include "platform/web/WebView.h"
#include "shell/LocalPageViewController.h"
#include "platform/views/Storyboard.h"
#include "records/RecordsTestSupport.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

using namespace HearingResultsScreenSupport;
using Next = HTAfterTestSteps::Next;

namespace {

/// The hearing-test container as the steps see it: counts the ends of the flow.
class RecordingFlowContainer : public NavigationController, public HearingTestFlowEnding {
public:
    using NavigationController::NavigationController;
    // Each end of the flow adds one; the tests compare this with 0 or 1 to tell whether a step
    // ended the flow or moved on inside it.
    void userDidFinishTest() override { ++endings; }
    int endings = 0;
};

/// A document store that keeps what the steps upload.
class KeepingCloud : public CloudDocumentStore {
public:
    // Every read completes at once with no document, so the steps always see an empty cloud copy.
    void getDocument(const QString&, const QString&, ReadCompletion completion) override { completion(std::nullopt, {}); }
    // Each upload is kept in `written` and completes at once with an empty result, so uploads
    // succeed without a network and can be inspected later.
    void setData(const QString&, const QString&, const QVariantMap& fields, bool, WriteCompletion completion) override
    {
        written.append(fields);
        completion({});
    }
    QList<QVariantMap> written;
};

// Before each test, the result scenes are registered and a fresh KeepingCloud becomes the shared
// store, so no uploads carry over from earlier tests; one result with gains -40 and -50 is stored
// so there is a last result to export.
class AfterTestFlow : public testing::Test {
protected:
    void SetUp() override
    {
        HearingResultScenes::registerScenes();
        cloud = std::make_shared<KeepingCloud>();
        CloudDocumentStore::setSharedForTesting(cloud);
        HearingTestsDataManager::sharedInstance().addItem(resultWithGains(-40, -50));
    }

    // Instances come from the "HearTest" storyboard by identifier; callers cast them to the screen
    // type they expect.
    ViewController* scene(const char* identifier)
    {
        return Storyboard::storyboardWithName("HearTest")->instantiateViewControllerWithIdentifier(identifier);
    }

    /// Shows `root` in a recording container in a window.
    template <class Screen>
    Screen* start(const char* identifier)
    {
        // The screen becomes the root of a new recording container in a new window; assigning
        // `window` destroys any window from an earlier start.
        auto* screen = qobject_cast<Screen*>(scene(identifier));
        container = new RecordingFlowContainer(screen);
        window = std::make_unique<Window>();
        window->resize(DeviceProfile::current().mainScreenBounds().toSize());
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        // EXPECT rather than ASSERT, since an ASSERT cannot be used in a function that returns a
        // value; the screen is returned even if it never appeared.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; }));
        return screen;
    }

    // Polls until the container's top screen has type Screen and the window's transitions are
    // idle; returns what the last poll found, which is null if no such screen ever reached the
    // top.
    template <class Screen>
    Screen* waitForTop()
    {
        Screen* top = nullptr;
        TestSupport::waitUntil([&] {
            top = qobject_cast<Screen*>(container->topViewController());
            return top && ScreenTestSupport::transitionsIdle(*window);
        });
        return top;
    }

    // A saved year of 1980 makes the decision table treat the user as known, so the demographic
    // questions are skipped.
    static void knownUser()
    {
        UserInfoModel info(1, 1980);
        info.saveUserInfo();
    }

    // A failed ASSERT here returns from this helper only; the calling test goes on.
    static void setAudiogramPermission(HealthAuthorizationStatus status)
    {
        ASSERT_TRUE(HealthStore::shared().setAuthorizationStatus(HealthSampleType::Audiogram, status));
    }

    // The newest result is the last stored item, which is the one the fixture added unless a test
    // stores more.
    static HearingTestResult lastResult()
    {
        HearingTestsDataManager& store = HearingTestsDataManager::sharedInstance();
        return store.itemAtIndex(store.itemsCount() - 1);
    }

    std::shared_ptr<KeepingCloud> cloud;
    // Points at the container from the latest start, or from a test's own setup; its `endings` are
    // the ones checked.
    RecordingFlowContainer* container = nullptr;
    std::unique_ptr<Window> window;
};

}  // namespace

TEST(AfterTestSteps, DecisionTable)
{
    // Each row gives the user's year of birth, whether the export offer is due and whether the
    // adaptation path is on, followed by the expected step after "test finished" and after the
    // notification question.
    const struct {
        qint64 yearOfBirth;
        bool exportDue;
        bool adaptation;
        Next afterTest;
        Next afterQuestion;
    } cases[] = {
        {0, true, true, Next::DemographicQuestions, Next::AdaptationPath},
        {0, false, false, Next::DemographicQuestions, Next::ExportSilentlyAndEnd},
        {-5, true, false, Next::DemographicQuestions, Next::ExportScreen},
        {1990, true, true, Next::AdaptationPath, Next::AdaptationPath},
        {1990, true, false, Next::ExportScreen, Next::ExportScreen},
        {1990, false, true, Next::ExportSilentlyAndEnd, Next::ExportSilentlyAndEnd},
        {1990, false, false, Next::ExportSilentlyAndEnd, Next::ExportSilentlyAndEnd},
    };
    for (const auto& c : cases) {
        // Labels any failure with its row so a broken case can be found in the output.
        SCOPED_TRACE(testing::Message() << c.yearOfBirth << " due " << c.exportDue << " adaptation " << c.adaptation);
        // The first constructor argument is 0 in every row; only the year varies.
        const UserInfoModel info(0, c.yearOfBirth);
        EXPECT_EQ(HTAfterTestSteps::afterTestFinished(info, c.exportDue, c.adaptation), c.afterTest);
        EXPECT_EQ(HTAfterTestSteps::afterNotificationQuestion(c.exportDue, c.adaptation), c.afterQuestion);
    }
    // Only the three steps that open another screen are mapped to segues here.
    EXPECT_EQ(HTAfterTestSteps::segueFor(Next::DemographicQuestions), "goNext");
    EXPECT_EQ(HTAfterTestSteps::segueFor(Next::AdaptationPath), "headphonesAdaptation");
    EXPECT_EQ(HTAfterTestSteps::segueFor(Next::ExportScreen), "exportVC");
}

// Expects a store whose audiogram status was never set; either answer, denied or authorised, then
// stops the offer.
TEST(AfterTestSteps, ExportOfferIsDueOnlyWhileTheStoreWasNeverAsked)
{
    EXPECT_TRUE(HTAfterTestSteps::shouldShowExportScreen());
    for (auto status : {HealthAuthorizationStatus::SharingDenied, HealthAuthorizationStatus::SharingAuthorized}) {
        ASSERT_TRUE(HealthStore::shared().setAuthorizationStatus(HealthSampleType::Audiogram, status));
        EXPECT_FALSE(HTAfterTestSteps::shouldShowExportScreen());
    }
}

TEST(AfterTestSteps, YearPickerRunsFrom1860AndOpensEighteenYearsBack)
{
    // 1860 to 2026 inclusive gives 2026 - 1860 + 1 = 167 years.
    const QVector<int> years = HTYearPicker::yearsUpTo(2026);
    EXPECT_EQ(years.first(), 1860);
    EXPECT_EQ(years.last(), 2026);
    EXPECT_EQ(years.size(), 167);
    // The initial row is eighteen years before the last: row 148 of 167, which holds 2008; with
    // exactly 19 rows that is row 0, with 5 rows it is the last row, 4, and with no rows it is -1.
    EXPECT_EQ(years[HTYearPicker::initialRow(int(years.size()))], 2008);
    EXPECT_EQ(HTYearPicker::initialRow(19), 0);
    EXPECT_EQ(HTYearPicker::initialRow(5), 4);
    EXPECT_EQ(HTYearPicker::initialRow(0), -1);
}

// Wheels the year list, clicks a row near the top with a one-pixel slip, then checks that the year
// under the pointer is the one highlighted, selected, centred and finally saved.
TEST_F(AfterTestFlow, AClickAfterWheelingThroughTheYearsStoresAndHighlightsTheYearUnderThePointer)
{
    auto* birth = start<HTYourDateOfBirthViewController>(HearingResultScenes::kYourDateOfBirth);
    HTYearPicker* picker = birth->yearOfBirth();
    QWidget* viewport = picker->viewport();
    const QPoint middle = viewport->rect().center();
    // Back through the years with the wheel, as a user looking for 1975 does.
    for (int notch = 0; notch < 10; ++notch) {
        // A positive vertical delta of one standard step per notch scrolls the list up, toward the
        // earlier years at its top.
        QWheelEvent wheel(middle, viewport->mapToGlobal(middle), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    // A row near the top edge, well away from the middle; the hand moves a pixel while the
    // button is down, as hands do.
    const QPoint nearTop(middle.x(), 10);
    const QListWidgetItem* underPointer = picker->itemAt(nearTop);
    ASSERT_TRUE(underPointer);
    const int year = underPointer->text().toInt();
    // The clicked year must differ from the one already selected; otherwise the checks below would
    // pass even if the click did nothing.
    ASSERT_NE(year, picker->selectedYear()) << "the wheel did not move the list";
    QTest::mousePress(viewport, Qt::LeftButton, {}, nearTop);
    QTest::mouseMove(viewport, nearTop + QPoint(1, 1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, nearTop + QPoint(1, 1));

    const QList<QListWidgetItem*> highlighted = picker->selectedItems();
    ASSERT_EQ(highlighted.size(), 1);
    EXPECT_EQ(highlighted.first()->text().toInt(), year) << "another year is highlighted";
    EXPECT_EQ(picker->selectedYear(), year);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return picker->itemAt(middle) == picker->currentItem(); }))
        << "the chosen year moves to the middle once the button is up";
    // The first button saves the selected year into the stored user info, which loadUserInfo reads
    // back.
    birth->btnOption1()->click();
    EXPECT_EQ(UserInfoModel::loadUserInfo()->yearOfBirth(), year);
}

TEST_F(AfterTestFlow, NewUserAnswersTheQuestionsOnce)
{
    setAudiogramPermission(HealthAuthorizationStatus::SharingDenied);
    auto* finished = start<TestFinishedViewController>(HearingResultScenes::kTestFinished);
    // Only the title's first line is compared; section('\n', 0, 0) drops the lines after the first
    // break.
    EXPECT_EQ(finished->lblTitle()->text().section('\n', 0, 0), "The test is finished");
    finished->btnOption1()->click();
    auto* intro = waitForTop<HTDemographicDataViewController>();
    ASSERT_NE(intro, nullptr);
    intro->btnOption1()->click();

    auto* birth = waitForTop<HTYourDateOfBirthViewController>();
    ASSERT_NE(birth, nullptr);
    const int thisYear = QDate::currentDate().year();
    EXPECT_EQ(birth->yearOfBirth()->years().first(), 1860);
    EXPECT_EQ(birth->yearOfBirth()->years().last(), thisYear);
    // The picker opens on this year minus 18, as the initial-row rule gives, and the first button
    // saves that year unchanged.
    EXPECT_EQ(birth->yearOfBirth()->selectedYear(), thisYear - 18);
    birth->btnOption1()->click();
    EXPECT_EQ(UserInfoModel::loadUserInfo()->yearOfBirth(), thisYear - 18);

    auto* gender = waitForTop<HTYourGenderViewController>();
    ASSERT_NE(gender, nullptr);
    gender->btnOption2()->click();
    EXPECT_EQ(UserInfoModel::loadUserInfo()->userGender(), HTYourGenderViewController::kFemaleTag);
    // The user info alone went to the cloud copy after the answers.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        // Some upload must carry both answers: the saved year and "female" for the second gender
        // button.
        return std::any_of(cloud->written.begin(), cloud->written.end(), [&](const QVariantMap& fields) {
            return fields.value("year_of_birth").toInt() == thisYear - 18 && fields.value("user_gender") == "female";
        });
    }));

    auto* push = waitForTop<HTPushNotificationViewController>();
    ASSERT_NE(push, nullptr);
    push->btnOption2()->click();  // no reminders; the health store was refused earlier
    EXPECT_EQ(container->endings, 1);
    EXPECT_FALSE(lastResult()->isExported());

    // A later test goes straight to the export decision.
    window.reset();
    auto* again = start<TestFinishedViewController>(HearingResultScenes::kTestFinished);
    // The year is now saved and sharing is denied, so "test finished" ends the flow at once and
    // pushes no screen.
    again->goNextAction();
    EXPECT_EQ(container->endings, 1);
    EXPECT_EQ(container->topViewController(), again);
}

TEST_F(AfterTestFlow, KnownUserWithPermissionExportsSilently)
{
    knownUser();
    setAudiogramPermission(HealthAuthorizationStatus::SharingAuthorized);
    auto* finished = start<TestFinishedViewController>(HearingResultScenes::kTestFinished);
    finished->goNextAction();
    EXPECT_EQ(container->endings, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return lastResult()->isExported(); }));
    const auto samples = HealthStore::shared().samples(HealthSampleType::Audiogram);
    ASSERT_TRUE(samples);
    // Exactly one audiogram sample is in the health store: the fixture's result.
    EXPECT_EQ(samples->size(), 1u);
}

TEST_F(AfterTestFlow, RefusedPermissionEndsWithoutOfferOrExport)
{
    knownUser();
    setAudiogramPermission(HealthAuthorizationStatus::SharingDenied);
    auto* finished = start<TestFinishedViewController>(HearingResultScenes::kTestFinished);
    finished->goNextAction();
    EXPECT_EQ(container->endings, 1);
    EXPECT_EQ(container->topViewController(), finished);
    // Gives any background export time to run, so the check below would catch an export that
    // should not have happened.
    TestSupport::spin(100);
    EXPECT_FALSE(lastResult()->isExported());
}

TEST_F(AfterTestFlow, ExportOfferWritesTheAudiogramAndEnds)
{
    knownUser();
    auto* finished = start<TestFinishedViewController>(HearingResultScenes::kTestFinished);
    finished->goNextAction();
    auto* offer = waitForTop<HTExportToHealthAppViewController>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->isAdaptationFlow());
    EXPECT_TRUE(offer->lblTitle()->text().startsWith("Save to Health"));
    offer->btnOption1()->click();
    // Saving writes the audiogram before the flow ends, so the end is polled rather than checked
    // right after the click.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return container->endings == 1; }));
    EXPECT_TRUE(lastResult()->isExported());
}

TEST_F(AfterTestFlow, SkippingTheOfferEndsWithoutExport)
{
    knownUser();
    auto* offer = start<HTExportToHealthAppViewController>(HearingResultScenes::kExportToHealthApp);
    offer->btnSkip()->click();
    EXPECT_EQ(container->endings, 1);
    EXPECT_FALSE(lastResult()->isExported());
    // Skipping leaves the store's status unasked, so the offer stays due for the next test.
    EXPECT_TRUE(HTAfterTestSteps::shouldShowExportScreen());
}

TEST_F(AfterTestFlow, TheOfferSaysItSavesOnThisComputer)
{
    // The audiogram goes to the app's own health file; nothing is exported anywhere.
    knownUser();
    auto* offer = start<HTExportToHealthAppViewController>(HearingResultScenes::kExportToHealthApp);
    EXPECT_EQ(offer->btnOption1()->title(), localised(QStringLiteral("hearing_test.export_health.save")));
}

TEST_F(AfterTestFlow, AdaptationPathLeadsToTheSettingsAfterASavedExport)
{
    ASSERT_TRUE(RecordsTest::applyRemoteConfiguration(R"({"headphonesAdaptationLogicEnabled": true})"));
    knownUser();
    auto* finished = start<TestFinishedViewController>(HearingResultScenes::kTestFinished);
    finished->goNextAction();
    auto* why = waitForTop<HTImproveSoundViewController>();
    ASSERT_NE(why, nullptr);
    why->btnOption1()->click();
    auto* improve = waitForTop<HTImproveHeadphonesSoundViewController>();
    ASSERT_NE(improve, nullptr);
    improve->btnOption1()->click();
    auto* offer = waitForTop<HTExportToHealthAppViewController>();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isAdaptationFlow());
    EXPECT_TRUE(offer->lblTitle()->text().startsWith("Save your audiogram"));
    offer->btnOption1()->click();

    auto* settings = waitForTop<HTImproveSoundOpenSettingsViewController>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(lastResult()->isExported());
    // The skip button reads "Cancel" until the guide has been opened, then "Finish".
    EXPECT_EQ(settings->btnSkip()->title(), "Cancel");
    settings->guideLinkAction();
    EXPECT_EQ(settings->btnSkip()->title(), "Finish");
    // The guide ships with the application and reads without a network.
    LocalPageViewController* guide = nullptr;
    // The guide is presented above the current screen; this polls the frontmost view controller
    // until it is a local page.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return (guide = qobject_cast<LocalPageViewController*>(ViewControllerLookup::currentViewController())) != nullptr; }));
    EXPECT_EQ(guide->url(), QUrl("qrc:/guides/headphone-accommodations.html"));
    // The page is shown once its text is in the view and the guide has come up; only then can
    // its Done button be pressed.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return ScreenTestSupport::transitionsIdle(*window) && !guide->webView()->toPlainText().isEmpty(); }));
    EXPECT_TRUE(guide->webView()->toPlainText().startsWith("Tune your headphones to your hearing"))
        << guide->webView()->toPlainText().left(60).toStdString();
    guide->doneButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewControllerLookup::currentViewController() != guide; }));
    // Closing the guide must not end the flow; only the settings screen's skip button does.
    EXPECT_EQ(container->endings, 0);
    settings->btnSkip()->click();
    EXPECT_EQ(container->endings, 1);
}

TEST_F(AfterTestFlow, AdaptationWithNothingExportedEnds)
{
    ASSERT_TRUE(RecordsTest::applyRemoteConfiguration(R"({"headphonesAdaptationLogicEnabled": true})"));
    // With the only stored result removed, there is nothing to save.
    HearingTestsDataManager::sharedInstance().removeItemAtIndex(0);  // nothing left to export
    auto* offer = start<HTExportToHealthAppViewController>(HearingResultScenes::kExportToHealthApp);
    offer->btnOption1()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return container->endings == 1; }));
    // The offer ends the flow without moving on, so it is still the top screen.
    EXPECT_EQ(container->topViewController(), offer);
}

TEST_F(AfterTestFlow, RestartBetweenTheEarsGoesBackToTheStepBelow)
{
    // A plain screen under the between-ears screen stands for the step that Restart must return
    // to.
    auto* below = new ViewController();
    container = new RecordingFlowContainer(below);
    window = std::make_unique<Window>();
    window->resize(DeviceProfile::current().mainScreenBounds().toSize());
    window->setRootViewController(container);
    window->makeKeyAndVisible();
    auto* between = qobject_cast<LetsTestRightEarViewController*>(scene(HearingResultScenes::kBetweenEars));
    ASSERT_NE(between, nullptr);
    container->pushViewController(between, false);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    EXPECT_EQ(between->btnRestart()->title(), "Restart the test");
    between->btnRestart()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return container->topViewController() == below; }));
}

TEST_F(AfterTestFlow, ReminderQuestionGoesOnWhenTheFirstPermissionQuestionCameDuringASlide)
{
    // The application's own question, registered for this test only.
    struct PromptGuard {
        PromptGuard() { UserNotificationCenter::setAuthorizationPrompt(std::make_shared<NotificationPermissionAlert>()); }
        // Clearing the prompt on scope exit keeps this alert from leaking into later tests, even
        // when an assert ends this test early.
        ~PromptGuard() { UserNotificationCenter::setAuthorizationPrompt(nullptr); }
    } prompt;
    // Denied sharing means no export step after the reminder answer, so the flow can end right
    // away.
    setAudiogramPermission(HealthAuthorizationStatus::SharingDenied);
    auto* push = start<HTPushNotificationViewController>(HearingResultScenes::kPushNotification);

    // The first question comes while a screen is still sliding in, as on the main screen's first start.
    auto* sliding = new ViewController();
    container->presentViewController(sliding, true);
    std::optional<bool> answer;
    UserNotificationCenter::current().requestAuthorization([&](bool granted) { answer = granted; });
    AlertController* question = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        question = qobject_cast<AlertController*>(sliding->presentedViewController());
        // The question is clickable only once its view is loaded and its second button exists;
        // polling for all three avoids clicking too early.
        return question && question->isViewLoaded() && question->buttonForAction(1);
    })) << "the question is shown over the screen once it has slid in";
    EXPECT_EQ(question->actions().at(1).title, localised(QStringLiteral("notifications.permission.allow")));
    // Waits for the question's own appearance to settle before it is clicked.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ScreenTestSupport::transitionsIdle(*window); }));
    question->buttonForAction(1)->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);

    // Later, "Yes" to the reminders moves the flow on.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ScreenTestSupport::transitionsIdle(*window); }));
    // Dismisses the sliding screen without animation, so the reminder screen is in front again
    // before its button is pressed.
    container->dismissViewControllerAnimated(false);
    push->btnOption1()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return container->endings == 1; }));
}
