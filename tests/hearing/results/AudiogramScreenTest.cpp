// The audiogram screen of one result: ear choice, summary and the health-store export.
#include <gtest/gtest.h>

#include "services/Utils.h"
#include "hearing/screens/results/HTAudiogramChartView.h"
#include "hearing/screens/results/HTResultAudiogramViewController.h"
#include "HearingResultsScreenSupport.h"
#include "platform/health/HealthStore.h"
#include "platform/views/AlertController.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

using namespace HearingResultsScreenSupport;

namespace {

// Each test opens one audiogram screen through open() and checks it; the fixture keeps that
// screen's window alive until the test ends.
class AudiogramScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // The rating prompt of the first opening is not what these tests look at.
        Utils::checkIfFirstTimeAndPutKeyIfSo(QString::fromLatin1(HTResultAudiogramViewController::kRatingKey));
    }

    // The result is set before the screen is shown, so the screen has this result by the time it
    // first appears; the returned pointer is the screen placed at the root of the navigation stack
    // that the window holds.
    HTResultAudiogramViewController* open(const HearingTestResult& result)
    {
        auto* screen = new HTResultAudiogramViewController();
        screen->setResults(result);
        // Assigning here replaces any window from an earlier open() call in the same test, so only
        // the most recently opened screen stays shown.
        window = showInNavigation(screen);
        return screen;
    }

    // Holds the window of the last open() call; it is destroyed with the fixture after each test.
    std::unique_ptr<Window> window;
};

}  // namespace

TEST_F(AudiogramScreen, OpensWithBothEarsAndTheSummary)
{
    // Left ear 47 dB HL on average, right 16: a slight loss (S = 63), the right ear better.
    const HearingTestResult result = storeResult(resultWithGains(-30, -60));
    auto* screen = open(result);
    EXPECT_TRUE(screen->btnBoth()->isSelected());
    EXPECT_FALSE(screen->btnLeft()->isSelected());
    EXPECT_EQ(screen->btnBoth()->title(), "L+R");
    // With "L+R" selected, both ears are drawn: two charts, each compared by its exact colour.
    ASSERT_EQ(screen->chartView()->charts().size(), 2);
    EXPECT_EQ(screen->chartView()->charts()[0]->chartColor, QColor(86, 137, 215));
    EXPECT_EQ(screen->chartView()->charts()[1]->chartColor, QColor(215, 102, 86));
    // The date is the test's time in local time, as day/month/year and 24-hour clock.
    EXPECT_EQ(screen->lblDate()->text(), result->testDate().toLocalTime().toString("dd/MM/yyyy HH:mm"));
    EXPECT_EQ(screen->lblTitle()->text(), "Slight hearing loss. Your right ear hears better");
    EXPECT_EQ(screen->lblAudiogramTitle()->text(), "Audiogram");
    // A result that has not been exported yet offers the export button.
    ASSERT_NE(screen->exportButton(), nullptr);

    // Each chart point is the ear's level at that frequency on the chart's scale.
    const auto left = screen->leftEar();
    // Walks the first six audiogram frequencies. It reads the left ear's level at each one and
    // compares it with the chart's point after the same conversion the chart uses.
    for (int i = 0; i < 6; ++i) {
        const int level = result->testResultsAtRange(HearingTestResultsModel::kAudiogramFrequencies[i], TestEar::Left);
        EXPECT_DOUBLE_EQ(left->values[i].y(), HearingTestResultsModel::floatValueForResult(level));
    }
}

TEST_F(AudiogramScreen, EarButtonsChooseTheCharts)
{
    // Equal gains for both ears, so only the chart choice matters here.
    auto* screen = open(storeResult(resultWithGains(-40, -40)));
    screen->btnLeft()->click();
    ASSERT_EQ(screen->chartView()->charts().size(), 1);
    // Pointer equality: the single chart shown is the same object that leftEar() returns.
    EXPECT_EQ(screen->chartView()->charts()[0], screen->leftEar());
    EXPECT_TRUE(screen->btnLeft()->isSelected());
    EXPECT_FALSE(screen->btnBoth()->isSelected());

    screen->btnRight()->click();
    ASSERT_EQ(screen->chartView()->charts().size(), 1);
    EXPECT_EQ(screen->chartView()->charts()[0], screen->rightEar());

    // The second click on an already selected "L+R" still leaves both charts, so clicking it does
    // not toggle it off.
    screen->btnBoth()->click();
    screen->btnBoth()->click();
    EXPECT_EQ(screen->chartView()->charts().size(), 2);
}

TEST_F(AudiogramScreen, ExportedResultOpensWithoutExportButton)
{
    const HearingTestResult result = resultWithGains(-40, -40);
    // The flag is set before storing, so the screen opens on a result that is already marked as
    // exported.
    result->setIsExported(true);
    auto* screen = open(storeResult(result));
    EXPECT_EQ(screen->exportButton(), nullptr);
}

TEST_F(AudiogramScreen, GrantedExportWritesTheAudiogramAndMarksTheResult)
{
    const HearingTestResult result = storeResult(resultWithGains(-40, -50));
    auto* screen = open(result);
    screen->exportButton()->click();
    // The export finishes asynchronously, and the button is taken away once it is done. If the
    // wait times out, the ASSERT stops the test here.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->exportButton() == nullptr; }));
    EXPECT_TRUE(result->isExported());
    const auto samples = HealthStore::shared().samples(HealthSampleType::Audiogram);
    ASSERT_TRUE(samples);
    // One click writes exactly one audiogram sample.
    EXPECT_EQ(samples->size(), 1u);
    // The stored list carries the flag across a reload.
    HearingTestsDataManager::sharedInstance().loadRecords();
    EXPECT_TRUE(HearingTestsDataManager::sharedInstance().itemAtIndex(0)->isExported());
}

// The Health permission is refused before the screen opens, so the export attempt meets that
// refusal.
TEST_F(AudiogramScreen, RefusedPermissionExplainsAndExportsNothing)
{
    ASSERT_TRUE(HealthStore::shared().setAuthorizationStatus(HealthSampleType::Audiogram, HealthAuthorizationStatus::SharingDenied));
    const HearingTestResult result = storeResult(resultWithGains(-40, -50));
    auto* screen = open(result);
    screen->exportButton()->click();
    // The alert is presented asynchronously, so the test polls until it is the presented
    // controller.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(screen->presentedViewController()) != nullptr; }));
    auto* alert = qobject_cast<AlertController*>(screen->presentedViewController());
    // A desktop has no Health settings to send the user to: the alert says what happened.
    EXPECT_EQ(alert->title(), "Cannot save to Health");
    EXPECT_FALSE(alert->message().contains("settings"));
    EXPECT_FALSE(result->isExported());
    // The button stays, so the export can be tried again.
    EXPECT_NE(screen->exportButton(), nullptr);
    const auto samples = HealthStore::shared().samples(HealthSampleType::Audiogram);
    // An absent list and an empty list both mean that nothing was written.
    EXPECT_TRUE(!samples || samples->empty());
}
