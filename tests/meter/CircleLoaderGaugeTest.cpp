/*
 * Checks CircleLoaderGaugeViewController by feeding it measurement maps and scheme, weighting and
 * tap calls, then reading back its SSCircleLoaderView's named layers, colors and labels and the
 * constants of its layout constraints. The fixture builds, shows and lays out one gauge for each
 * test. The indent and pad tests build their own gauge after choosing a DeviceProfile preset,
 * because the per-screen adjustments appear only once setupForParentViewController runs. Arc fill
 * follows the peak over 120, and the time label shows the second argument of sendMeasurements as
 * minutes and seconds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/device/DeviceProfile.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "ui/gauges/SSCircleLoaderView.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

/// Counts the gauge's taps.
class RecordingGaugeDelegate : public GaugeViewControllerDelegate {
public:
    void resetMin() override { ++minResets; }
    void resetMax() override { ++maxResets; }
    void selectGauge() override { ++gaugeTaps; }
    // Each counter rises by one per delegate call, so the tap test can tell which call reached the
    // delegate.
    int minResets = 0;
    int maxResets = 0;
    int gaugeTaps = 0;
};

class CircleLoaderGaugeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The gauge is shown and set up before the layout pass, so the layers have their paths and
        // first stroke values before any test reads them.
        gauge = std::make_unique<CircleLoaderGaugeViewController>();
        gauge->view()->resize(390, 420);
        gauge->view()->show();
        gauge->setupForParentViewController();
        gauge->circleLoaderView()->layoutIfNeeded();
    }

    SSCircleLoaderView* circle() { return gauge->circleLoaderView(); }
    // strokeEnd is the drawn fraction of a layer's arc, from 0 to past 1.
    double strokeEnd(const QString& layer) { return circle()->layerNamed(layer)->strokeEnd; }

    std::unique_ptr<CircleLoaderGaugeViewController> gauge;
};

struct StrokeCase {
    QVariant peak;
    double fraction;
    bool overIsRed;
};

class CircleLoaderStrokeTest : public CircleLoaderGaugeTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(CircleLoaderStrokeTest, ArcsFillByPeakOver120AndOverTurnsRedAtFullScale)
{
    // The second argument is the elapsed time in seconds. Here it is a plain 1.
    gauge->sendMeasurements({{QStringLiteral("peak"), GetParam().peak}}, 1);
    EXPECT_DOUBLE_EQ(strokeEnd(QStringLiteral("progressLeftDb")), GetParam().fraction);
    EXPECT_DOUBLE_EQ(strokeEnd(QStringLiteral("progressRightDb")), GetParam().fraction);
    EXPECT_EQ(circle()->topTextColor(), GetParam().overIsRed ? circle()->dbColor() : circle()->dbBackColor());
    // The label's palette must match the color the circle reports, so the text on screen follows
    // it.
    EXPECT_EQ(circle()->topTextLabel()->palette().color(QPalette::WindowText),
              (GetParam().overIsRed ? circle()->dbColor() : circle()->dbBackColor()).resolved());
}

// Fill is peak / 120 with no upper clamp: 60 gives 0.5 and 130 gives 130/120, while -5 clamps to
// 0. The over text turns dbColor from 120 up, and 119 is still dbBackColor.
INSTANTIATE_TEST_SUITE_P(Levels, CircleLoaderStrokeTest,
                         ::testing::Values(StrokeCase{60, 0.5, false}, StrokeCase{0, 0.0, false},
                                           StrokeCase{-5, 0.0, false}, StrokeCase{119, 119 / 120.0, false},
                                           StrokeCase{120, 1.0, true}, StrokeCase{130, 130 / 120.0, true}));

TEST_F(CircleLoaderGaugeTest, FreshGaugeShowsThreePercentAndStartDotsAlways)
{
    // Before any reading, the arcs stand at 0.03 and the start dots at 0.001.
    EXPECT_DOUBLE_EQ(strokeEnd(QStringLiteral("progressLeftDb")), 0.03);
    EXPECT_DOUBLE_EQ(strokeEnd(QStringLiteral("progressLeftBottomPointDb")), 0.001);
    gauge->sendMeasurements({{QStringLiteral("peak"), 0}}, 1);
    // Even a peak of 0 leaves the start dot a drawn path.
    EXPECT_FALSE(circle()->layerNamed(QStringLiteral("progressRightBottomPointDb"))->strokedPath().isEmpty());
}

TEST_F(CircleLoaderGaugeTest, RadiusIsFourTenthsOfTheHeightLessTheLineWidth)
{
    circle()->resize(300, 250);
    // For a 300 × 250 circle, 0.4 × 250 − 1.5 = 98.5, and the track's first point lies that far
    // from the centre (150, 125).
    EXPECT_DOUBLE_EQ(circle()->dbRadius(), 0.4 * 250 - 1.5);
    const QPolygonF track = circle()->layerNamed(QStringLiteral("backLeftDb"))->path;
    EXPECT_NEAR(QLineF(QPointF(150, 125), track.first()).length(), 0.4 * 250 - 1.5, 1e-9);
}

TEST_F(CircleLoaderGaugeTest, ReadingsAndTimeShowAndMissingKeysKeepTheirLabels)
{
    gauge->sendMeasurements({{QStringLiteral("peak"), 71}, {QStringLiteral("max"), 88}, {QStringLiteral("min"), 40},
                             {QStringLiteral("avg"), 63}},
                            125.7);
    // 125.7 s shows as 02:05: whole minutes and seconds, with the fraction dropped.
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("71"));
    EXPECT_EQ(gauge->lblMax()->text(), QStringLiteral("88"));
    EXPECT_EQ(gauge->lblMin()->text(), QStringLiteral("40"));
    EXPECT_EQ(gauge->lblAvg()->text(), QStringLiteral("63"));
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("02:05"));
    EXPECT_EQ(gauge->lblMax()->accessibleName(), QStringLiteral("Maximum 88"));

    // min is absent and avg is text, so both keep their values. 3725 s is 1 h 2 min 5 s, and the
    // time still reads 02:05.
    gauge->sendMeasurements({{QStringLiteral("peak"), 72}, {QStringLiteral("max"), 90}, {QStringLiteral("avg"), QStringLiteral("64")}}, 3725);
    EXPECT_EQ(gauge->lblMin()->text(), QStringLiteral("40"));
    EXPECT_EQ(gauge->lblAvg()->text(), QStringLiteral("63")) << "a text is not a number";
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("02:05"));
}

TEST_F(CircleLoaderGaugeTest, SchemeSetsLineWidthsAtTheNextLayoutPass)
{
    gauge->setupScheme(false);
    // Line widths change only at the layout pass after setupScheme: false gives the arcs 3 and the
    // track 1, while true gives 1.5 to both.
    circle()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(circle()->layerNamed(QStringLiteral("progressLeftDb"))->lineWidth, 3.0);
    EXPECT_DOUBLE_EQ(circle()->layerNamed(QStringLiteral("backLeftDb"))->lineWidth, 1.0);
    gauge->setupScheme(true);
    circle()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(circle()->layerNamed(QStringLiteral("progressLeftDb"))->lineWidth, 1.5);
    EXPECT_DOUBLE_EQ(circle()->layerNamed(QStringLiteral("backLeftDb"))->lineWidth, 1.5);
}

TEST_F(CircleLoaderGaugeTest, RebuildKeepsTheLastLevel)
{
    gauge->sendMeasurements({{QStringLiteral("peak"), 90}}, 1);
    // Resizing rebuilds the layers, and the right arc keeps 90 / 120 = 0.75.
    circle()->resize(280, 300);
    EXPECT_DOUBLE_EQ(strokeEnd(QStringLiteral("progressRightDb")), 0.75);
}

TEST_F(CircleLoaderGaugeTest, WeightingTitleIsEmptyUntilSetAndTapsReachTheDelegate)
{
    EXPECT_TRUE(gauge->lblCenterTitle()->text().isEmpty());
    gauge->setupWeighting(QStringLiteral("dB-C"));
    EXPECT_EQ(gauge->lblCenterTitle()->text(), QStringLiteral("dB-C"));

    gauge->resetMaximum();  // no delegate: nothing happens
    RecordingGaugeDelegate delegate;
    // The delegate is a local object held by plain pointer. Each call below must raise its own
    // counter exactly once.
    gauge->setDelegate(&delegate);
    gauge->resetMaximum();
    gauge->resetMinimum();
    gauge->chooseGaugeTap();
    EXPECT_EQ(delegate.maxResets, 1);
    EXPECT_EQ(delegate.minResets, 1);
    EXPECT_EQ(delegate.gaugeTaps, 1);
}

// A negative between means that constraint keeps its starting constant. topAdded and bottomAdded
// are added to the starting constants.
struct IndentCase {
    const char* preset;
    double between;
    double topAdded;
    double bottomAdded;
};

class CircleLoaderIndentTest : public ::testing::TestWithParam<IndentCase> {};

TEST_P(CircleLoaderIndentTest, ScreenTypeAdjustsTheCircleIndents)
{
    DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
    CircleLoaderGaugeViewController gauge;
    // The starting constants are read before setup, so the expected values can be built from them.
    const double top = gauge.lcCircleViewTopIndent().constant();
    const double bottom = gauge.lcCircleViewBottomIndent().constant();
    const double between = gauge.lcBetweenTopAndMaxAvg().constant();
    gauge.setupForParentViewController();
    EXPECT_DOUBLE_EQ(gauge.lcBetweenTopAndMaxAvg().constant(), GetParam().between < 0 ? between : GetParam().between);
    EXPECT_DOUBLE_EQ(gauge.lcCircleViewTopIndent().constant(), top + GetParam().topAdded);
    EXPECT_DOUBLE_EQ(gauge.lcCircleViewBottomIndent().constant(), bottom + GetParam().bottomAdded);
}

// The first preset sets between to 15 and moves the indents by +6 and −18. The last preset changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Screens, CircleLoaderIndentTest,
                         ::testing::Values(IndentCase{"iPhone SE", 15, 6, -18}, IndentCase{"iPhone 8", 25, 2, -36},
                                           IndentCase{"iPhone 8 Plus", 27, 12, -8}, IndentCase{"iPhone 12", 40, 46, -20},
                                           IndentCase{"iPhone XR", -1, 50, 8}, IndentCase{"iPhone 4S", -1, 0, 0}));

TEST(CircleLoaderPadTest, PadTakesSidePaddingsAndThePadFonts)
{
    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPad Pro 11")));
    ASSERT_TRUE(DeviceProfile::current().iPad());
    CircleLoaderGaugeViewController gauge;
    gauge.setupForParentViewController();
    EXPECT_DOUBLE_EQ(gauge.lcCircleViewLeftPadding().constant(), 10);
    EXPECT_DOUBLE_EQ(gauge.lcCircleViewRightPadding().constant(), 10);
    // The pad preset sets 10-point side paddings and a 250-point center font.
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(gauge.lblCenter()->font()), 250);
}

}  // namespace
