// The hearing-test dashboard and history over the real results store.
#include <gtest/gtest.h>

#include <QScopeGuard>
#include <QTest>

#include "hearing/screens/results/HTCircleLoaderView.h"
#include "hearing/screens/results/HTResultAudiogramViewController.h"
#include "hearing/screens/results/HearingLossReportView.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "hearing/screens/results/HearingTestDashboardViewController.h"
#include "hearing/screens/results/HistoryTableViewCell.h"
#include "hearing/screens/results/TestingHistoryViewController.h"
#include "HearingResultsScreenSupport.h"
#include "platform/foundation/Localization.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewTools.h"
#include "services/Localised.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

using namespace HearingResultsScreenSupport;

namespace {

/// Stands in for the test flow the dashboard presents: remembers its delegate.
class FakeNewTestFlow : public ViewController, public HearingTestFlow {
public:
    // Keeps the delegate pointer, so the test can later call back into the dashboard as the flow
    // would.
    void setHearTestDelegate(HearingTestFlowDelegate* delegate) override { delegate_ = delegate; }
    HearingTestFlowDelegate* delegate_ = nullptr;
};

// Opens the dashboard from the storyboard in a window of the current device and waits for screens
// pushed on top of it.
class Dashboard : public testing::Test {
protected:
    // Registers the result scenes before each test, so the storyboard can create them by name.
    void SetUp() override { HearingResultScenes::registerScenes(); }

    /// The storyboard's initial scene (the navigation stack the main screen embeds), shown.
    HearingTestDashboardViewController* openDashboard()
    {
        // The initial scene is a navigation stack, and the dashboard is its top controller.
        ViewController* stack = Storyboard::storyboardWithName("HearTest")->instantiateInitialViewController();
        auto* navigation = qobject_cast<NavigationController*>(stack);
        EXPECT_NE(navigation, nullptr);
        auto* dashboard = qobject_cast<HearingTestDashboardViewController*>(navigation->topViewController());
        window = std::make_unique<Window>();
        window->resize(DeviceProfile::current().mainScreenBounds().toSize());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return dashboard->appearanceState() == ViewController::AppearanceState::Appeared; }));
        return dashboard;
    }

    // Null if the window's root is not a NavigationController.
    NavigationController* navigation() const { return qobject_cast<NavigationController*>(window->rootViewController()); }

    // Polls until the top of the stack is of type Screen and no transition is still running. If
    // the wait times out, it returns the last cast seen, which may be null.
    template <class Screen>
    Screen* waitForTop()
    {
        Screen* top = nullptr;
        TestSupport::waitUntil([&] {
            top = qobject_cast<Screen*>(navigation()->topViewController());
            return top && ScreenTestSupport::transitionsIdle(*window);
        });
        return top;
    }

    std::unique_ptr<Window> window;
};

}  // namespace

TEST_F(Dashboard, ShowsTheLatestResult)
{
    // The older result is stored first, so the dashboard has to pick the one added last.
    storeResult(resultWithGains(-70, -70));
    // Latest: the left ear about 7 dB HL worse than the right, so the right hears better.
    const HearingTestResult latest = storeResult(resultWithGains(-45, -51, HTHeadphonesDescription::Other));
    auto* dashboard = openDashboard();
    ASSERT_EQ(dashboard->lastHearingResult(), latest);
    EXPECT_EQ(dashboard->btnLatestTestDate()->title(),
              "Latest test: " + latest->testDate().toLocalTime().toString("dd/MM/yyyy HH:mm"));
    // The expected percentages truncate like capacityPercent does, so a capacity of 0.999 shows as
    // 99.
    const int left = int(std::trunc(latest->leftEarCapacity() * 100));
    const int right = int(std::trunc(latest->rightEarCapacity() * 100));
    EXPECT_EQ(dashboard->lblLeftEarResults()->text(), QString("L %1 %").arg(left));
    EXPECT_EQ(dashboard->lblRightEarResults()->text(), QString("R %1 %").arg(right));
    // The ring is given the truncated share as a fraction, not the raw capacity; for example 99
    // becomes 0.99.
    EXPECT_DOUBLE_EQ(dashboard->circleLoader()->leftUpdatedDb(), left / 100.0);
    EXPECT_DOUBLE_EQ(dashboard->circleLoader()->rightUpdatedDb(), right / 100.0);
    // Under the ring, a line says what the two percentages are.
    Label* explanation = dashboard->lblCapacityExplanation();
    ASSERT_TRUE(explanation);
    EXPECT_TRUE(explanation->isVisibleTo(dashboard->view()));
    EXPECT_EQ(explanation->text(), localised(QStringLiteral("hearing_test.dashboard.capacity_explained")));
    // The ring takes its size from the laid-out width, so the column settles after it appears.
    const auto lineTop = [&] { return explanation->mapTo(dashboard->view(), QPoint()).y(); };
    const auto ringBottom = [&] {
        return dashboard->circleLoader()->mapTo(dashboard->view(), QPoint(0, dashboard->circleLoader()->height())).y();
    };
    // On failure, the message prints both vertical positions.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return lineTop() >= ringBottom(); })) << lineTop() << " vs " << ringBottom();
    EXPECT_EQ(dashboard->lossLevelReportView()->hearingLossLevel(), latest->hearingLossLevel());
    EXPECT_EQ(dashboard->lblHearingLossLevel()->text(), latest->hearingLossLevelString());

    // Here yourBestEar() returning 1 means the right ear: the worse left ear's image is drawn at
    // half opacity.
    ASSERT_EQ(latest->yourBestEar(), 1);
    EXPECT_EQ(dashboard->lblBestEarResult()->text(), "Your right ear hears better");
    EXPECT_DOUBLE_EQ(ViewTools::alpha(dashboard->ivLeftEar()), 0.5);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(dashboard->ivRightEar()), 1);
}

TEST_F(Dashboard, TheAgeTileComparesNobodyWithOthersInAnyLanguage)
{
    storeResult(resultWithGains(-45, -51));
    // The guard resets the language even when an ASSERT inside the loop ends the test early.
    const auto backToEnglish = qScopeGuard([] { Localization::setLanguageOverride(QString()); });
    // An empty string is the default language. Each pass opens a new dashboard, whose window
    // replaces the previous one.
    for (const QString language : {QString(), QStringLiteral("zh-CN")}) {
        Localization::setLanguageOverride(language);
        auto* dashboard = openDashboard();
        ASSERT_TRUE(dashboard);
        EXPECT_EQ(textsComparingWithOthers(*dashboard), QStringList()) << language.toStdString();
    }
}

TEST_F(Dashboard, LatestDateOpensThatAudiogram)
{
    const HearingTestResult latest = storeResult(resultWithGains(-50, -50));
    auto* dashboard = openDashboard();
    // Tapping the latest date pushes the audiogram of that same result.
    dashboard->btnLatestTestDate()->click();
    auto* audiogram = waitForTop<HTResultAudiogramViewController>();
    ASSERT_NE(audiogram, nullptr);
    EXPECT_EQ(audiogram->results(), latest);
}

TEST_F(Dashboard, HistoryListsOldestFirstAndOpensARow)
{
    const HearingTestResult first = storeResult(resultWithGains(-70, -70));
    const HearingTestResult second = storeResult(resultWithGains(-30, -60));
    auto* dashboard = openDashboard();
    QTest::mouseClick(dashboard->lblHistory(), Qt::LeftButton);
    auto* history = waitForTop<TestingHistoryViewController>();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->title(), "Your testing history");
    ASSERT_EQ(history->tableView()->numberOfRowsInSection(0), 2);
    // Row 0 is the first result stored, so the list runs from oldest to newest.
    auto* row0 = qobject_cast<HistoryTableViewCell*>(history->tableView()->cellForRowAtIndexPath({0, 0}));
    auto* row1 = qobject_cast<HistoryTableViewCell*>(history->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_TRUE(row0 && row1);
    EXPECT_EQ(row0->lblDate()->text(), first->testDate().toLocalTime().toString("dd/MM/yyyy HH:mm"));
    // The grade's short text reads as the first words of the sentence, for the grade without loss too.
    EXPECT_EQ(row0->lblTitle()->text(), "No hearing loss. Both ears hear equally");
    EXPECT_EQ(row1->lblTitle()->text(), "Slight hearing loss. Your right ear hears better");

    // The click lands 30 points inside the row, on the cell itself rather than its edge.
    QTest::mouseClick(row1, Qt::LeftButton, {}, QPoint(30, 30));
    auto* audiogram = waitForTop<HTResultAudiogramViewController>();
    ASSERT_NE(audiogram, nullptr);
    EXPECT_EQ(audiogram->results(), second);
}

TEST_F(Dashboard, ScreensPushedFromItShowTheAppsStyledBarInBothSchemes)
{
    storeResult(resultWithGains(-50, -50));
    auto* dashboard = openDashboard();
    QTest::mouseClick(dashboard->lblHistory(), Qt::LeftButton);
    ASSERT_NE(waitForTop<TestingHistoryViewController>(), nullptr);
    NavigationBar* bar = navigation()->navigationBar();
    ASSERT_TRUE(bar->isVisible());
    // Ends on the default scheme again, which checks that switching back also restores the bar.
    for (const char* scheme : {PBAppearance::kDefaultSchemeId, PBAppearance::kWhiteSchemeId, PBAppearance::kDefaultSchemeId}) {
        SCOPED_TRACE(scheme);
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        // Lets the scheme change reach the bar before its colours are read.
        QCoreApplication::processEvents();
        const QColor page = ColorPalette::defaultBackground().resolved();
        EXPECT_EQ(bar->appearance().backgroundColor, page);
        EXPECT_EQ(bar->appearance().titleColor, PaletteColor::named(QStringLiteral("brandRed")).resolved());
        EXPECT_EQ(bar->tintColor(), ColorPalette::detailsText().resolved());
        // What is drawn: the bar's background is the page's, not a white bar on a dark page.
        const QImage drawn = bar->grab().toImage();
        // Samples two pixels in from the bottom-right corner, away from the title and buttons, and
        // compares RGB only, ignoring alpha.
        EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, drawn.height() - 2).rgb(), page.rgb());
    }
}

TEST_F(Dashboard, DeletingTheLastResultShowsTheEmptyState)
{
    storeResult(resultWithGains(-20, -45));
    auto* dashboard = openDashboard();
    // While a result exists, the left ear does not show the empty state's 100 %.
    EXPECT_NE(dashboard->lblLeftEarResults()->text(), "L 100 %");
    QTest::mouseClick(dashboard->lblHistory(), Qt::LeftButton);
    auto* history = waitForTop<TestingHistoryViewController>();
    ASSERT_NE(history, nullptr);
    auto* row = qobject_cast<HistoryTableViewCell*>(history->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    // The remove button is shown directly instead of by a swipe gesture.
    row->setRemoveButtonShown(true);
    row->btnRemove()->click();
    // The row disappears asynchronously.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return history->tableView()->numberOfRowsInSection(0) == 0; }));
    EXPECT_EQ(HearingTestsDataManager::sharedInstance().itemsCount(), 0);

    // The pop has no animation. The dashboard appearing again is what refreshes it from the now
    // empty store.
    navigation()->popViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboard->appearanceState() == ViewController::AppearanceState::Appeared; }));
    EXPECT_EQ(dashboard->lastHearingResult(), nullptr);
    EXPECT_EQ(dashboard->lblLeftEarResults()->text(), "L 100 %");
    EXPECT_EQ(dashboard->lblRightEarResults()->text(), "R 100 %");
    EXPECT_EQ(dashboard->lblHearingLossLevel()->text(), "You have no hearing loss");
    EXPECT_EQ(dashboard->lblBestEarResult()->text(), "Both ears hear equally");
    EXPECT_EQ(dashboard->lossLevelReportView()->hearingLossLevel(), 0);
    // No latest test is left to name.
    EXPECT_TRUE(dashboard->btnLatestTestDate()->title().isEmpty());
    EXPECT_FALSE(dashboard->btnLatestTestDate()->isEnabled());
}

TEST_F(Dashboard, NewTestFlowReportsBackToTheDashboard)
{
    auto* dashboard = openDashboard();
    dashboard->btnStartNewTest()->click();  // no flow registered: nothing is presented
    EXPECT_EQ(dashboard->presentedViewController(), nullptr);

    FakeNewTestFlow* flow = nullptr;
    // The factory writes the created flow into the captured pointer, so the test can reach the
    // instance the dashboard presents.
    Storyboard::registerScene("HearTest", HearingTestDashboardViewController::kNewTestFlowScene, [&flow] {
        flow = new FakeNewTestFlow();
        return flow;
    });
    dashboard->btnStartNewTest()->click();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->delegate_, dashboard);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboard->presentedViewController() == flow; }));

    // The result is stored before the delegate call, so the dashboard's refresh on finishing picks
    // it up as the latest.
    const HearingTestResult result = storeResult(resultWithGains(-60, -60));
    flow->delegate_->userDidFinishHearingTest();
    EXPECT_EQ(dashboard->lastHearingResult(), result);
}

TEST(HearingRing, NothingIsDrawnBetweenTheHalvesAtTheBottom)
{
    // The ring shows two shares of hearing; a scale mark at its bottom would read as a value.
    HTCircleLoaderView ring;
    ring.resize(240, 240);
    // Both halves are set to a half share.
    ring.updateDbStrokeEndLeft(0.5, 0.5);
    const QImage image = ring.grab().toImage();
    const HTCircleLoaderView::Drawing drawing = ring.drawing();
    // The lowest point of the circle; the y axis points down in the widget.
    const QPointF bottom = drawing.centre + QPointF(0, drawing.radius);
    // Narrower than the gap between the two halves' starting dots.
    const double halfGap =
        drawing.radius * std::sin(HTCircleLoaderView::transformToRadians(drawing.left.startAngle - 90)) - 5;
    // Guards against a window too narrow to prove anything.
    ASSERT_GT(halfGap, 3);
    const QColor ink = ring.dbColor();
    int inked = 0;
    for (int x = int(bottom.x() - halfGap); x <= int(bottom.x() + halfGap); ++x) {
        for (int y = int(bottom.y() - 10); y <= int(bottom.y() + 10); ++y) {
            // Logical points are scaled by the image's device pixel ratio to address the right
            // pixel on high-density screens.
            const QColor pixel = image.pixelColor(QPoint(x, y) * image.devicePixelRatio());
            // A summed RGB distance below 90 from the ring's colour counts as ink.
            if (std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) + std::abs(pixel.blue() - ink.blue()) < 90)
                ++inked;
        }
    }
    EXPECT_EQ(inked, 0);
}
