/*
 * Checks the main screen right after its first show. The start button's picture must match the
 * button's height from the first layout, after a resize and in the stop state, while the small
 * buttons use their own imageSide. The circle loader must show "--" as its maximum before
 * measuring. A parameterised test embeds each stored gauge style at a normal and an accessibility
 * text size and reads its statistics through shownStatistics, which gives the four gauge classes
 * one shape. No number may show before the first reading, and that reading must then become
 * maximum, minimum and average.
 */
#include <gtest/gtest.h>

#include <optional>

#include "support/AppTestSupport.h"
#include "meter/MainScreenButton.h"
#include "meter/gauges/ArrowedGaugeViewController.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "meter/gauges/DefaultCircleGaugeViewController.h"
#include "meter/gauges/RoundGaugeViewController.h"
#include "platform/views/ContentSizeCategory.h"
#include "services/AppSettingsState.h"
#include "ui/Label.h"
#include "MainScreenFixture.h"

namespace {

class MainScreenFirstShowTest : public MainScreenFixture {
protected:
    /// The side of `button`'s picture as it is drawn, points.
    static int shownImageSide(const MainScreenButton* button)
    {
        // Device-independent size divides pixels by the device pixel ratio, so a 160-pixel picture
        // at ratio 2 reads as 80 at any screen density.
        return qRound(button->image().deviceIndependentSize().height());
    }

    CircleLoaderGaugeViewController* circleGauge() const
    {
        return dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    }
};

TEST_F(MainScreenFirstShowTest, ButtonPicturesFitTheButtonsFromTheFirstShowAndAfterEveryResize)
{
    MainScreenButton* play = screen->btnPlay();
    // The layout must first give the button a height above 40 before the picture is compared with
    // it.
    ASSERT_GT(play->height(), 40) << "the layout gives the start button its size";
    EXPECT_EQ(shownImageSide(play), play->height()) << "the start button's picture fills the button";
    for (MainScreenButton* small : {screen->btnRecords(), screen->btnSaveRecord()})
        EXPECT_EQ(shownImageSide(small), small->imageSide());

    // Growing the button by 30 each way must redraw the picture at the new height.
    play->resize(play->width() + 30, play->height() + 30);
    EXPECT_EQ(shownImageSide(play), play->height()) << "a new size draws the picture again";
    play->setSelected(true);
    EXPECT_EQ(shownImageSide(play), play->height()) << "the stop picture has the same size";
}

TEST_F(MainScreenFirstShowTest, CircleLoaderShowsNoMaximumBeforeMeasuring)
{
    ASSERT_NE(circleGauge(), nullptr);
    EXPECT_EQ(circleGauge()->lblMax()->text(), QStringLiteral("--"));
}

// ---- Every style at both text sizes: the statistics of a measurement's first reading ----------

/// A stored gauge style and a text size, and the style the main screen shows for them.
struct FirstShowCase {
    qint64 storedGaugeType;
    // Content-size id passed to ContentSizeCategory::setPreferred.
    const char* textSize;
    const char* shownStyle;
};

// GoogleTest uses this to print a case in failure output instead of dumping the struct's bytes.
void PrintTo(const FirstShowCase& c, std::ostream* out)
{
    *out << "type " << c.storedGaugeType << " at " << c.textSize;
}

/// The maximum, minimum and average as the gauge on screen shows them in labels. The arrowed
/// gauge has no minimum label: it marks the minimum on its scale with the next redraw.
struct ShownStatistics {
    // An unknown gauge class yields "none", so the style assertion fails with a readable value.
    const char* style = "none";
    QString max;
    // Left empty for the arrowed gauge, which has no minimum label.
    std::optional<QString> min;
    QString avg;
};

// Tries the four gauge classes in turn; the default circle gauge gives its maximum and minimum
// from its ring's top and bottom labels and its average from its own label.
ShownStatistics shownStatistics(GaugeViewControllerProtocol* gauge)
{
    if (auto* circle = dynamic_cast<CircleLoaderGaugeViewController*>(gauge))
        return {"circle loader", circle->lblMax()->text(), circle->lblMin()->text(), circle->lblAvg()->text()};
    if (auto* round = dynamic_cast<RoundGaugeViewController*>(gauge))
        return {"divided round", round->lblMax()->text(), round->lblMin()->text(), round->lblAvg()->text()};
    if (auto* arrowed = dynamic_cast<ArrowedGaugeViewController*>(gauge))
        return {"arrowed", arrowed->lblMax()->text(), std::nullopt, arrowed->lblAvg()->text()};
    if (auto* large = dynamic_cast<DefaultCircleGaugeViewController*>(gauge)) {
        const DefaultCircleGaugeView* ring = large->circleLoaderView();
        return {"default circle", ring->topTextLabel()->text(), ring->bottomTextLabel()->text(), large->lblAvg()->text()};
    }
    return {};
}

// True only when the whole text parses as an integer: "64" does; "--", "" and "64.5" do not.
bool shownAsNumber(const QString& text)
{
    bool number = false;
    text.toLongLong(&number);
    return number;
}

class GaugeFirstReadingTest : public MainScreenFirstShowTest, public testing::WithParamInterface<FirstShowCase> {};

TEST_P(GaugeFirstReadingTest, StatisticsShowNoNumberBeforeTheFirstReadingIsCountedThenTheReading)
{
    // The text size is set before the type and the update, so both inputs are in place when the
    // gauge is chosen; posted events are then flushed so the embedded gauge has settled before it
    // is read.
    ContentSizeCategory::setPreferred(QString::fromLatin1(GetParam().textSize));
    AppSettingsState::currentState().setMainGaugeType(GetParam().storedGaugeType);
    screen->updateGaugeForTraitCollection();
    QCoreApplication::sendPostedEvents();
    ASSERT_STREQ(shownStatistics(screen->gaugeViewController()).style, GetParam().shownStyle);

    startMeasuring();
    // The ticks from here on are this test's own, from a measurement that has counted nothing:
    // its statistics hold their starting values (maximum 0, minimum 120, average 0).
    MainScreenState::shared().measuringTimer->stop();
    // The timer has already been stopped, so no timer tick can add a reading after the reset;
    // every later tick is an explicit measureDB.
    snmRecorder::sharedInstance().resetLocalValues();
    screen->measureDB();
    const ShownStatistics before = shownStatistics(screen->gaugeViewController());
    // The arrowed gauge's missing minimum is read as an empty string, which is not a number.
    for (const QString& statistic : {before.max, before.min.value_or(QString()), before.avg})
        EXPECT_FALSE(shownAsNumber(statistic)) << "shows \"" << statistic.toStdString() << "\" before the first reading";
    EXPECT_EQ(before.max, QStringLiteral("--"));
    EXPECT_EQ(before.avg, QStringLiteral("--"));

    // A single reading of 64 must become the maximum, the minimum and the average; for the arrowed
    // gauge the minimum check falls back to "64" and passes.
    setLevel(64);
    screen->measureDB();
    const ShownStatistics first = shownStatistics(screen->gaugeViewController());
    EXPECT_EQ(first.max, QStringLiteral("64")) << "the first reading is the maximum, never 0";
    EXPECT_EQ(first.min.value_or(QStringLiteral("64")), QStringLiteral("64")) << "and the minimum, never 120";
    EXPECT_EQ(first.avg, QStringLiteral("64"));

    // Three ticks at 70 must raise the maximum to 70.
    setLevel(70);
    for (int tick = 0; tick < 3; ++tick)
        screen->measureDB();
    EXPECT_EQ(shownStatistics(screen->gaugeViewController()).max, QStringLiteral("70")) << "louder readings raise the maximum";
}

constexpr auto kStandardTextSize = "UICTContentSizeCategoryL";
constexpr auto kAccessibilityTextSize = "UICTContentSizeCategoryAccessibilityM";

// At the accessibility text size every stored style shows the default circle gauge; type 4 shows
// it at both sizes.
INSTANTIATE_TEST_SUITE_P(StylesAndTextSizes, GaugeFirstReadingTest,
                         testing::Values(FirstShowCase{MainGaugeType::Classic, kStandardTextSize, "circle loader"},
                                         FirstShowCase{MainGaugeType::Round, kStandardTextSize, "divided round"},
                                         FirstShowCase{MainGaugeType::Arrow, kStandardTextSize, "arrowed"},
                                         FirstShowCase{4, kStandardTextSize, "default circle"},
                                         FirstShowCase{MainGaugeType::Classic, kAccessibilityTextSize, "default circle"},
                                         FirstShowCase{MainGaugeType::Round, kAccessibilityTextSize, "default circle"},
                                         FirstShowCase{MainGaugeType::Arrow, kAccessibilityTextSize, "default circle"},
                                         FirstShowCase{4, kAccessibilityTextSize, "default circle"}));

}  // namespace
