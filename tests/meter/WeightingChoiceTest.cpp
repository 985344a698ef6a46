/*
 * Checks how the main screen applies a weighting choice: what it stores, what it does to the
 * shared spectrum and to the statistics, and which texts it updates. Choices arrive three ways:
 * through setNewWeighting, through the weighting-changed notification and through a row picked in
 * the popup list. The first two ignore values that are not text. The list's data manager is also
 * tested on its own, for how it marks the stored row and what it answers for indices outside its
 * five rows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "ui/NewFeatureBadgeView.h"
#include "shell/DbMeasurePopupDataManager.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PopupTableViewCell.h"
#include "ui/PopupTableTapAnywhereView.h"
#include "ui/PopupTableView.h"
#include "MainScreenFixture.h"

namespace {

class WeightingChoiceTest : public MainScreenFixture {
protected:
    // Reads the centre title of the circle gauge, where the chosen weighting's name is shown.
    Label* gaugeTitle() { return dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController())->lblCenterTitle(); }
    // Reads back from the standard defaults, where each choice is persisted as a string.
    static QString stored(const char* key) { return UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }
};

// Runs the same checks for each noise-curve weighting, NR and NC.
class NoiseCurveWeightingTest : public WeightingChoiceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoiseCurveWeightingTest, StoresTheKeysAndPutsTheSpectrumIntoFullOctaveBars)
{
    // The FFT size stored beforehand, 1024, must reappear in the spectrum's math parameters
    // together with a rectangle window.
    UserDefaults::standard().setInteger(1024, QStringLiteral("OCTAVE_FFT_SIZE"));
    const QString weighting = QString::fromLatin1(GetParam());
    screen->setNewWeighting(weighting);

    EXPECT_EQ(stored("weighting"), weighting);
    // A noise curve stores the full-octave keys and switches the spectrum to graph type 1 and
    // scale type 2.
    EXPECT_EQ(stored("OCTAVE_TYPE"), QStringLiteral("octaveFull"));
    EXPECT_EQ(stored("CURRENT_TYPE"), QStringLiteral("octave"));
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    EXPECT_EQ(spectrum.mathParams(), (MathParams{MathParams::Rectangle, 1024}));
    EXPECT_EQ(spectrum.graphType(), 1);
    EXPECT_EQ(spectrum.scaleType(), 2);
    EXPECT_TRUE(spectrum.spectrumView()->needDrawPlot()) << "drawing is switched off only while the mode changes";
    EXPECT_EQ(screen->lblWeighting()->text(), weighting);
    EXPECT_EQ(gaugeTitle()->text(), weighting);
}

INSTANTIATE_TEST_SUITE_P(Curves, NoiseCurveWeightingTest, ::testing::Values("NR", "NC"));

TEST_F(WeightingChoiceTest, ChangingWeightingRestartsStatisticsAndLeavesTheSpectrumAlone)
{
    // After three readings at level 80, switching to dB-C resets the recorded maximum to 0 but
    // leaves the spectrum's scale type as it was.
    startMeasuring();
    setLevel(80);
    screen->measureDB();
    screen->measureDB();
    screen->measureDB();
    const int scaleBefore = snmSpectrum::sharedInstance().scaleType();
    screen->setNewWeighting(QStringLiteral("dB-C"));
    const QVariantMap readings = snmRecorder::sharedInstance().getReadings();
    EXPECT_EQ(readings.value(QStringLiteral("max")).toInt(), 0);
    EXPECT_EQ(snmSpectrum::sharedInstance().scaleType(), scaleBefore);
    EXPECT_EQ(stored("weighting"), QStringLiteral("dB-C"));
}

TEST_F(WeightingChoiceTest, NotificationSwitchesWeightingOnlyForAText)
{
    // A notification carrying text changes both labels; one carrying the number 7, and a direct
    // call with 42, leave the stored dB-Z in place.
    NotificationCenter::defaultCenter().post(QStringLiteral("sonarium.weighting.changed"), {},
                                             {{QStringLiteral("weighting"), QStringLiteral("dB-Z")}});
    EXPECT_EQ(screen->lblWeighting()->text(), QStringLiteral("dB-Z"));
    EXPECT_EQ(gaugeTitle()->text(), QStringLiteral("dB-Z"));
    NotificationCenter::defaultCenter().post(QStringLiteral("sonarium.weighting.changed"), {},
                                             {{QStringLiteral("weighting"), 7}});
    EXPECT_EQ(stored("weighting"), QStringLiteral("dB-Z"));
    screen->setNewWeighting(42);
    EXPECT_EQ(stored("weighting"), QStringLiteral("dB-Z"));
}

TEST_F(WeightingChoiceTest, ListMarksTheStoredRowOnly)
{
    // With NR stored, only row 3 must use the default text colour and every other row the
    // weighting-mode colour; each row's badge is hidden and its feature id ends with that row's
    // weighting.
    UserDefaults::standard().setString(QStringLiteral("NR"), QStringLiteral("weighting"));
    DbMeasurePopupDataManager list;
    ASSERT_EQ(list.itemsCount(), 5);
    for (int row = 0; row < list.itemsCount(); ++row) {
        PopupTableViewCell cell;
        list.setupCell(&cell, IndexPath{0, row});
        const AttributedString& title = cell.lblTitle()->attributedText();
        ASSERT_FALSE(title.runs().isEmpty());
        const PaletteColor expected = row == 3 ? ColorPalette::defaultText() : ColorPalette::weightingModeMain();
        EXPECT_EQ(*title.runs().first().attributes.color, expected) << "row " << row;
        EXPECT_TRUE(NewFeatureBadgeView::inCell(&cell)->isHidden());
        EXPECT_EQ(NewFeatureBadgeView::inCell(&cell)->featureId(), QStringLiteral("7_0.mainView.weightings_popup.") + list.itemAtIndex(row).toString());
    }
    PopupTableViewCell help;
    // Section 1 holds the single help row, whose badge id ends in question.
    list.setupCell(&help, IndexPath{1, 0});
    EXPECT_EQ(help.lblTitle()->text(), QStringLiteral("Help"));
    EXPECT_EQ(NewFeatureBadgeView::inCell(&help)->featureId(), QStringLiteral("7_0.mainView.weightings_popup.question"));
}

TEST_F(WeightingChoiceTest, WeightingBoxOpensTheListAndAPickedRowIsStored)
{
    // Opening the popup adds a list driven by DbMeasurePopupDataManager; row 2 of section 0 is
    // dB-Z, so picking it stores that weighting and shows it in the label.
    screen->showPopup();
    auto* list = screen->view()->findChild<PopupTableView*>();
    ASSERT_NE(list, nullptr);
    EXPECT_NE(dynamic_cast<DbMeasurePopupDataManager*>(list->dataManager().get()), nullptr);
    EXPECT_EQ(list->numberOfSectionsInTableView(list->tableView()), 2) << "five weightings and the help row";
    EXPECT_EQ(list->numberOfRowsInSection(list->tableView(), 0), 5);
    TestSupport::spin(600);  // the list opens
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../grabs");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(folder + QStringLiteral("/main-weighting-list.png")));
    list->didSelectRowAtIndexPath(list->tableView(), IndexPath{0, 2});
    EXPECT_EQ(stored("weighting"), QStringLiteral("dB-Z"));
    EXPECT_EQ(screen->lblWeighting()->text(), QStringLiteral("dB-Z"));
}

TEST(DbMeasureListTest, RowsOutsideTheListAnswerDbA)
{
    // Rows 0 to 4 name dB-A, dB-C, dB-Z, NR and NC, and the indices -1 and 5, outside that range,
    // both answer dB-A.
    DbMeasurePopupDataManager list;
    const QStringList expected{"dB-A", "dB-C", "dB-Z", "NR", "NC"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(list.itemAtIndex(row).toString(), expected[row]);
        EXPECT_EQ(list.titleAtIndex(row), expected[row]);
    }
    EXPECT_EQ(list.itemAtIndex(-1).toString(), QStringLiteral("dB-A"));
    EXPECT_EQ(list.itemAtIndex(5).toString(), QStringLiteral("dB-A"));
    EXPECT_TRUE(list.hasHelp());
    EXPECT_EQ(list.cellNibName(), QStringLiteral("PopupTableViewCell"));
}

}  // namespace
