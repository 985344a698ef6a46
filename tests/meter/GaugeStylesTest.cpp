// The divided round, arrowed and default circle gauges: what they draw from a reading, their
// taps, and their per-device layout.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "engine/recorder/snmRecorder.h"
#include "ui/gauges/ArrowedGaugeView.h"
#include "meter/gauges/ArrowedGaugeViewController.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "ui/gauges/DefaultCircleGaugeView.h"
#include "meter/gauges/DefaultCircleGaugeViewController.h"
#include "ui/gauges/DividedRoundGaugeView.h"
#include "meter/gauges/RoundGaugeViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewTools.h"
#include "support/TestSupport.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

// Counts each delegate callback, so tests can check how many resets or taps reached it.
class CountingGaugeDelegate : public GaugeViewControllerDelegate {
public:
    void resetMin() override { ++minResets; }
    void resetMax() override { ++maxResets; }
    void selectGauge() override { ++gaugeTaps; }
    int minResets = 0;
    int maxResets = 0;
    int gaugeTaps = 0;
};

// Builds the reading map that gauges take. The values are QVariants so a test can pass a string or
// remove a key. Max, min and avg default to 80, 40 and 60.
QVariantMap readings(QVariant peak, QVariant max = 80, QVariant min = 40, QVariant avg = 60)
{
    return {{QStringLiteral("peak"), peak}, {QStringLiteral("max"), max}, {QStringLiteral("min"), min}, {QStringLiteral("avg"), avg}};
}

/// Shows the gauge at a phone size and sets it up as the main screen does.
template <class Gauge>
std::unique_ptr<Gauge> shownGauge()
{
    // The 390 x 460 size stands in for a phone. Posted events are delivered after setup, so work
    // queued during setup is done before the test reads the gauge.
    auto gauge = std::make_unique<Gauge>();
    gauge->view()->resize(390, 460);
    gauge->view()->show();
    gauge->setupForParentViewController();
    QCoreApplication::sendPostedEvents();
    return gauge;
}

void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

double degrees(double radians)
{
    return radians * 180.0 / M_PI;
}

/// Screen angle of `point` seen from `centre`, degrees in 0..360.
double angleOf(QPointF point, QPointF centre)
{
    // atan2 on screen coordinates grows clockwise as seen on screen. Negative results are moved up
    // by 360, so straight up, -90, becomes 270.
    double a = degrees(std::atan2(point.y() - centre.y(), point.x() - centre.x()));
    return a < 0 ? a + 360 : a;
}

// ---- Divided round gauge -----------------------------------------------------------------------

struct RingCase {
    int peak;
    double normalEnd;
    double loudEnd;
};

class DividedRoundFillTest : public ::testing::TestWithParam<RingCase> {};

// The normal section fills peak / 90 and is not held to 1: 45 gives 0.5 and 105 gives 105/90. The
// loud section fills (peak - 90) / 30: 105 gives 0.5, 45 gives -1.5 and 0 gives -3. A peak of -5
// fills like 0, but the label still shows -5.
TEST_P(DividedRoundFillTest, NormalSectionFillsTo90DbAndTheLoudSectionFrom90To120)
{
    auto gauge = shownGauge<RoundGaugeViewController>();
    gauge->sendMeasurements(readings(GetParam().peak), 1);
    const DividedRoundGaugeView* ring = gauge->circleLoaderView();
    EXPECT_NEAR(ring->layerNamed(QStringLiteral("lyrForegroundDefault"))->strokeEnd, GetParam().normalEnd, 1e-9);
    EXPECT_NEAR(ring->layerNamed(QStringLiteral("lyrForegroundLoud"))->strokeEnd, GetParam().loudEnd, 1e-9);
    EXPECT_EQ(gauge->lblCenter()->text(), QString::number(GetParam().peak)) << "the level shows as read, negative too";
}

INSTANTIATE_TEST_SUITE_P(Levels, DividedRoundFillTest,
                         ::testing::Values(RingCase{90, 1.0, 0.0}, RingCase{105, 105 / 90.0, 0.5}, RingCase{120, 120 / 90.0, 1.0},
                                           RingCase{0, 0.0, -3.0}, RingCase{-5, 0.0, -3.0}, RingCase{45, 0.5, -1.5}));

TEST(DividedRoundGaugeTest, ARingSplitIntoANormalAndALoudSectionWithAGap)
{
    auto gauge = shownGauge<RoundGaugeViewController>();
    const DividedRoundGaugeView* ring = gauge->circleLoaderView();
    const QPointF centre(ring->width() / 2.0, ring->height() / 2.0);
    const QPolygonF normal = ring->layerNamed(QStringLiteral("lyrBackgroundDefault"))->path;
    const QPolygonF loud = ring->layerNamed(QStringLiteral("lyrBackgroundLoud"))->path;
    // The normal background runs from 2.17 to 5.98 rad and the loud one from 6.23 to 7.25 rad,
    // leaving a gap between them. The end 7.25 is past a full turn, so 2π is taken off before
    // comparing. The radius is 0.85 of half the height, less the line width.
    EXPECT_NEAR(angleOf(normal.first(), centre), degrees(2.17), 1e-6);
    EXPECT_NEAR(angleOf(normal.last(), centre), degrees(5.98), 1e-6);
    EXPECT_NEAR(angleOf(loud.first(), centre), degrees(6.23), 1e-6);
    EXPECT_NEAR(angleOf(loud.last(), centre), degrees(7.25 - 2 * M_PI), 1e-6);
    EXPECT_NEAR(QLineF(centre, normal.first()).length(), ring->height() * 0.5 * 0.85 - ring->lineWidth(), 1e-9);
}

TEST(DividedRoundGaugeTest, AReadingWithAMissingOrNonNumericValueUpdatesOnlyTheTime)
{
    auto gauge = shownGauge<RoundGaugeViewController>();
    // A map without avg leaves the level and the maximum as they were (70 and 88), but the time
    // still moves to 3725 s, "02:05". A string peak of "80" counts as non-numeric: the level stays
    // 70 and the time becomes "00:00".
    gauge->sendMeasurements(readings(70, 88, 41, 65), 61);
    QVariantMap partial = readings(75, 90, 42, 66);
    partial.remove(QStringLiteral("avg"));
    gauge->sendMeasurements(partial, 3725);
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("70"));
    EXPECT_EQ(gauge->lblMax()->text(), QStringLiteral("88"));
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("02:05"));
    gauge->sendMeasurements(readings(QStringLiteral("80")), 3600);
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("70"));
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("00:00"));
    EXPECT_EQ(gauge->lblMin()->accessibleName(), QStringLiteral("MIN 41"));
    EXPECT_EQ(gauge->lblCenter()->accessibleName(), QStringLiteral("Current level 70"));
}

TEST(DividedRoundGaugeTest, ResetShowsTheCurrentLevelBeforeTheDelegateResets)
{
    auto gauge = shownGauge<RoundGaugeViewController>();
    // A reset shows the recorder's calibrated value. Without a delegate, resetMaximum only changes
    // the label. Clicking the minimum title sets the label and then calls resetMin once, and a tap
    // on the ring calls selectGauge.
    snmRecorder::sharedInstance().setCalibratedValue(64);
    gauge->resetMaximum();
    EXPECT_EQ(gauge->lblMax()->text(), QStringLiteral("64")) << "without a delegate only the label changes";
    CountingGaugeDelegate delegate;
    gauge->setDelegate(&delegate);
    snmRecorder::sharedInstance().setCalibratedValue(52);
    click(gauge->lblMinTitle());
    EXPECT_EQ(gauge->lblMin()->text(), QStringLiteral("52"));
    EXPECT_EQ(delegate.minResets, 1);
    click(gauge->circleLoaderView());
    EXPECT_EQ(delegate.gaugeTaps, 1);
}

struct RoundDeviceCase {
    const char* preset;
    double lineWidth;
    double centreFont;
    double maxTitleInset;
};

class DividedRoundDeviceTest : public ::testing::TestWithParam<RoundDeviceCase> {};

TEST_P(DividedRoundDeviceTest, RingWidthAndFontsFollowTheScreen)
{
    // The device profile must be current before the gauge is made, because the layout is read from
    // it. The minimum title inset is always the negated maximum title inset.
    DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
    auto gauge = shownGauge<RoundGaugeViewController>();
    EXPECT_DOUBLE_EQ(gauge->circleLoaderView()->lineWidth(), GetParam().lineWidth);
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(gauge->lblCenter()->font()), GetParam().centreFont);
    EXPECT_DOUBLE_EQ(gauge->lcMaxTitleInset().constant(), GetParam().maxTitleInset);
    EXPECT_DOUBLE_EQ(gauge->lcMinTitleInset().constant(), -GetParam().maxTitleInset);
}

// The smaller SE screen gets a thinner ring, a smaller reading font and a negative maximum title
// inset.
INSTANTIATE_TEST_SUITE_P(Screens, DividedRoundDeviceTest,
                         ::testing::Values(RoundDeviceCase{"iPhone 12 mini", 18, 112, 18}, RoundDeviceCase{"iPhone SE", 14, 90, -2},
                                           RoundDeviceCase{"iPhone 4S", 18, 95, 12}, RoundDeviceCase{"iPad Pro 11", 24, 250, 12}));

// ---- Arrowed gauge -----------------------------------------------------------------------------

struct NeedleCase {
    int peak;
    double fraction;
};

class ArrowedNeedleTest : public ::testing::TestWithParam<NeedleCase> {};

// The fraction is (peak - 20) / 110, so 75 gives 0.5 and 130 gives 1. A peak of 0 gives -20/110,
// not held to zero, while -3 gives 0. The rotation is (fraction - 0.5) times 1.91986 rad, the 110
// degree sweep.
TEST_P(ArrowedNeedleTest, PeakSetsTheNeedleFractionAndItsAngle)
{
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    gauge->sendMeasurements(readings(GetParam().peak), 1);
    const ArrowedGaugeView* meter = gauge->gaugeView();
    EXPECT_NEAR(meter->percentage(), GetParam().fraction, 1e-6);
    EXPECT_NEAR(meter->needleTargetRotation(), (GetParam().fraction - 0.5) * 1.91986, 1e-6);
    // The needle points at 270 deg + (p - 0.5) x 110 deg: the scale angle of 20 + 110 p dB.
    EXPECT_NEAR(270 + degrees(meter->needleTargetRotation()),
                degrees(ArrowedGaugeView::angleForLevel(20 + 110 * GetParam().fraction)), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Levels, ArrowedNeedleTest,
                         ::testing::Values(NeedleCase{75, 0.5}, NeedleCase{20, 0.0}, NeedleCase{130, 1.0},
                                           NeedleCase{0, -20.0 / 110.0}, NeedleCase{-3, 0.0}));

struct SwingCase {
    int responseTimeMs;
    int swingMs;
};

class ArrowedSwingTest : public ::testing::TestWithParam<SwingCase> {};

TEST_P(ArrowedSwingTest, TheSwingLastsOneAndAHalfResponseTimesAndEndsOnTheReading)
{
    // The response time is stored before the gauge is made, and the swing lasts 1.5 times it: 200
    // ms gives 300 and 500 ms gives 750. Once the swing ends, a peak of 100 rests at the fraction
    // 80/110.
    UserDefaults::standard().setInteger(GetParam().responseTimeMs, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    gauge->sendMeasurements(readings(100), 1);
    const ArrowedGaugeView* meter = gauge->gaugeView();
    EXPECT_EQ(meter->lastSwingDurationMs(), GetParam().swingMs);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !meter->isSwinging(); }));
    EXPECT_NEAR(meter->needleRotation(), (80.0 / 110.0 - 0.5) * 1.91986, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(ResponseTimes, ArrowedSwingTest, ::testing::Values(SwingCase{200, 300}, SwingCase{500, 750}));

TEST(ArrowedGaugeTest, ANewReadingSwingsOnFromWhereTheNeedleIsOnScreen)
{
    // A 2000 ms response time makes the swing slow enough to catch halfway. The first wait lets
    // the opening swing to 20 dB finish. After the needle has moved 0.1 rad toward 130, a reading
    // of 20 must start its swing from the shown angle, with a target of fraction 0.
    UserDefaults::standard().setInteger(2000, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    ArrowedGaugeView* meter = gauge->gaugeView();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !meter->isSwinging(); })) << "the first swing to 20 dB";
    const double start = meter->needleRotation();
    gauge->sendMeasurements(readings(130), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return meter->needleRotation() > start + 0.1; }));
    const double onScreen = meter->needleRotation();
    gauge->sendMeasurements(readings(20), 2);
    EXPECT_NEAR(meter->needleRotation(), onScreen, 0.05) << "no jump: the swing starts from the angle shown";
    EXPECT_NEAR(meter->needleTargetRotation(), -0.5 * 1.91986, 1e-6);
}

TEST(ArrowedGaugeTest, MinimumToMaximumArcAndAverageMarkFollowTheReadingBefore)
{
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    const ArrowedGaugeView* meter = gauge->gaugeView();
    // The marks show the previous reading, so the values are sent twice. At one degree per dB with
    // 75 at 270, a minimum of 45 sits at 240 and a maximum of 95 at 290. The arc lies 27 inside
    // the scale radius, and the minimum value another 12.6 inside.
    gauge->sendMeasurements(readings(70, 95, 45, 77), 1);
    gauge->sendMeasurements(readings(71, 95, 45, 77), 2);  // the marks of the reading before show now
    const QPointF c = meter->scaleCentre();
    const QPolygonF arc = meter->layerNamed(QStringLiteral("lyrMinMaxLine"))->path;
    ASSERT_FALSE(arc.isEmpty());
    EXPECT_NEAR(angleOf(arc.first(), c), 240, 1e-3);
    EXPECT_NEAR(angleOf(arc.last(), c), 290, 1e-3);
    EXPECT_NEAR(QLineF(c, arc.first()).length(), meter->scaleRadius() - 27, 1e-6);
    bool sawMin = false;
    bool sawMax = false;
    for (const GaugeScaleText& text : meter->valueLabels()) {
        if (text.text == QLatin1String("45") && text.accessibleName == QLatin1String("MIN 45")) {
            sawMin = true;
            EXPECT_NEAR(QLineF(c, text.centre).length(), meter->scaleRadius() - 27 - 12.6, 1e-6);
            EXPECT_EQ(text.color, meter->gaugeBackgroundColor());
        }
        if (text.text == QLatin1String("95") && text.accessibleName == QLatin1String("MAX 95")) {
            sawMax = true;
            EXPECT_EQ(text.color, meter->loudGaugeBackgroundColor());
        }
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);

    // A minimum below 1: the values go at the next redraw, the arc keeps its last shape.
    gauge->sendMeasurements(readings(72, 95, 0, 77), 3);
    gauge->sendMeasurements(readings(73, 95, 0, 77), 4);
    EXPECT_EQ(meter->layerNamed(QStringLiteral("lyrMinMaxLine"))->path, arc);
    EXPECT_EQ(meter->valueLabels().size(), 12u) << "only the scale labels 20..130";
}

/// The turned 40 x 18 box a scale text is drawn in.
QPolygonF boxOf(const GaugeScaleText& text)
{
    // Turns a 40 x 18 box about the text's centre, as the test below uses it.
    QTransform turn;
    turn.translate(text.centre.x(), text.centre.y());
    turn.rotateRadians(text.rotation);
    return turn.map(QPolygonF(QRectF(-20, -9, 40, 18)));
}

TEST(ArrowedGaugeTest, MinimumAndMaximumLabelsNeverOverlap)
{
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    const ArrowedGaugeView* meter = gauge->gaugeView();
    // Each pair is sent twice so its marks show. The four marks are the MIN and MAX values, which
    // have accessible names, and the MIN and PEAK captions, which are hidden from accessibility.
    // No two of their boxes may intersect, from equal values to far-apart ones.
    for (const auto& [min, max] : {std::pair{60, 60}, std::pair{60, 61}, std::pair{60, 64}, std::pair{60, 70},
                                   std::pair{60, 78}, std::pair{30, 120}}) {
        SCOPED_TRACE(testing::Message() << min << ".." << max);
        gauge->sendMeasurements(readings(min, max, min, min), 1);
        gauge->sendMeasurements(readings(min, max, min, min), 2);  // the marks of the reading before show now
        std::vector<GaugeScaleText> marks;
        for (const GaugeScaleText& text : meter->valueLabels()) {
            const bool caption = text.accessibilityHidden && (text.text == QLatin1String("MIN") || text.text == QLatin1String("PEAK"));
            if (caption || !text.accessibleName.isEmpty())
                marks.push_back(text);
        }
        ASSERT_EQ(marks.size(), 4u) << "two values and two captions";
        for (size_t i = 0; i < marks.size(); ++i)
            for (size_t j = i + 1; j < marks.size(); ++j)
                EXPECT_FALSE(boxOf(marks[i]).intersects(boxOf(marks[j]))) << qPrintable(marks[i].text) << " / " << qPrintable(marks[j].text);
    }
    // Far apart, each label stays at its end of the arc.
    for (const GaugeScaleText& text : meter->valueLabels()) {
        if (text.accessibleName == QLatin1String("MIN 30") || (text.accessibilityHidden && text.text == QLatin1String("MIN")))
            EXPECT_NEAR(angleOf(text.centre, meter->scaleCentre()), degrees(ArrowedGaugeView::angleForLevel(30)), 1e-6);
        if (text.accessibleName == QLatin1String("MAX 120") || text.text == QLatin1String("PEAK"))
            EXPECT_NEAR(angleOf(text.centre, meter->scaleCentre()), degrees(ArrowedGaugeView::angleForLevel(120)), 1e-6);
    }
}

TEST(ArrowedGaugeTest, ScaleHasTwelveLabelsFrom20To130AtOneDegreePerDecibel)
{
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    const ArrowedGaugeView* meter = gauge->gaugeView();
    const QPointF c = meter->scaleCentre();
    QStringList texts;
    for (const GaugeScaleText& text : meter->valueLabels()) {
        // Scale labels are the texts that have no accessible name and are not hidden. Each lies at
        // the angle of its number, at half the frame width plus 21 from the centre.
        if (text.accessibleName.isEmpty() && !text.accessibilityHidden) {
            texts << text.text;
            EXPECT_NEAR(angleOf(text.centre, c), degrees(ArrowedGaugeView::angleForLevel(text.text.toDouble())), 1e-6);
            EXPECT_NEAR(QLineF(c, text.centre).length(), meter->frame().width() / 2.0 + 21, 1e-6);
        }
    }
    EXPECT_EQ(texts, (QStringList{"20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130"}));
}

TEST(ArrowedGaugeTest, ScreenReadersFindTheScaleMarksAndTheMinimumAndMaximum)
{
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    ArrowedGaugeView* meter = gauge->gaugeView();
    gauge->sendMeasurements(readings(70, 95, 45, 77), 1);
    gauge->sendMeasurements(readings(71, 95, 45, 77), 2);

    // The meter is an accessible grouping of static texts: the 12 scale marks, then "MIN 45" and
    // "MAX 95", with the captions left out. Each child must lie inside the group, and hit testing
    // at its centre must return that child.
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(meter);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    QStringList names, values;
    for (int i = 0; i < group->childCount(); ++i) {
        QAccessibleInterface* text = group->child(i);
        ASSERT_NE(text, nullptr) << i;
        ASSERT_TRUE(text->isValid()) << i;
        EXPECT_EQ(text->role(), QAccessible::StaticText);
        EXPECT_EQ(text->parent(), group);
        EXPECT_EQ(group->indexOfChild(text), i);
        EXPECT_TRUE(group->rect().contains(text->rect())) << text->text(QAccessible::Name).toStdString();
        EXPECT_EQ(group->childAt(text->rect().center().x(), text->rect().center().y()), text)
            << text->text(QAccessible::Name).toStdString();
        names << text->text(QAccessible::Name);
        values << text->text(QAccessible::Value);
    }
    EXPECT_EQ(names, (QStringList{"20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130", "MIN 45",
                                  "MAX 95"}))
        << "the captions beside the values are not read out";
    EXPECT_EQ(values.mid(12), (QStringList{"45", "95"}));

    // The values follow the gauge; without a minimum there is nothing more to read.
    gauge->sendMeasurements(readings(72, 99, 40, 77), 3);
    gauge->sendMeasurements(readings(72, 99, 40, 77), 4);
    EXPECT_EQ(group->child(13)->text(QAccessible::Name), "MAX 99");
    QAccessibleInterface* maxText = group->child(13);
    gauge->sendMeasurements(readings(73, 99, 0, 77), 5);
    gauge->sendMeasurements(readings(73, 99, 0, 77), 6);
    EXPECT_EQ(group->childCount(), 12);
    EXPECT_FALSE(maxText->isValid());
}

TEST(ArrowedGaugeTest, AReadingWithoutPeakUpdatesOnlyTheTime)
{
    auto gauge = shownGauge<ArrowedGaugeViewController>();
    // Without a peak, the level, the maximum and the needle fraction (60 - 20) / 110 = 40/110 all
    // stay as they were. Only the time moves to "02:05".
    gauge->sendMeasurements(readings(60, 70, 50, 55), 1);
    QVariantMap noPeak = readings(90, 99, 40, 70);
    noPeak.remove(QStringLiteral("peak"));
    gauge->sendMeasurements(noPeak, 3725);
    EXPECT_EQ(gauge->lblCurrent()->text(), QStringLiteral("60"));
    EXPECT_EQ(gauge->lblMax()->text(), QStringLiteral("70"));
    EXPECT_NEAR(gauge->gaugeView()->percentage(), 40.0 / 110.0, 1e-6);
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("02:05"));
    EXPECT_EQ(gauge->lblCurrent()->accessibleName(), QStringLiteral("Current level 60"));
}

TEST(ArrowedGaugeTest, LayoutFollowsTheScreen)
{
    // The SE gets a 76 pt level and no top inset. The iPad Pro 11 gets 90 pt side insets, a 170 pt
    // text block, a 48 pt top inset and larger fonts.
    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone SE")));
    auto small = shownGauge<ArrowedGaugeViewController>();
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(small->lblCurrent()->font()), 76);
    EXPECT_DOUBLE_EQ(small->lcTopGaugeInset().constant(), 0);

    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPad Pro 11")));
    auto pad = shownGauge<ArrowedGaugeViewController>();
    EXPECT_DOUBLE_EQ(pad->lcGaugeViewLeading().constant(), 90);
    EXPECT_DOUBLE_EQ(pad->lcGaugeViewTrailing().constant(), 90);
    EXPECT_DOUBLE_EQ(pad->lcTextBlockLeading().constant(), 170);
    EXPECT_DOUBLE_EQ(pad->lcTopGaugeInset().constant(), 48);
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(pad->lblCurrent()->font()), 96);
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(pad->lblMax()->font()), 34);
}

// ---- Default circle gauge ----------------------------------------------------------------------

TEST(DefaultCircleGaugeTest, FreshCircleShowsPlaceholdersAndThreePercent)
{
    // A fresh circle shows "100" as a placeholder at top and bottom, and the left arc drawn to
    // 0.03. The top point uses the back colour and the bottom point the dB colour.
    auto gauge = shownGauge<DefaultCircleGaugeViewController>();
    const DefaultCircleGaugeView* circle = gauge->circleLoaderView();
    EXPECT_EQ(circle->topTextLabel()->text(), QStringLiteral("100"));
    EXPECT_EQ(circle->bottomTextLabel()->text(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(circle->layerNamed(QStringLiteral("progressLeftDb"))->strokeEnd, 0.03);
    EXPECT_EQ(circle->layerNamed(QStringLiteral("progressLeftTopPointDb"))->strokeColor, circle->dbBackColor());
    EXPECT_EQ(circle->layerNamed(QStringLiteral("progressLeftBottomPointDb"))->strokeColor, circle->dbColor());
}

TEST(DefaultCircleGaugeTest, ReadingsFillTheArcsAndMaxMinNeedBoth)
{
    // A peak of 120 fills the right arc, and 60 fills half of it. A map with a maximum but no
    // minimum changes neither the top nor the bottom label.
    auto gauge = shownGauge<DefaultCircleGaugeViewController>();
    DefaultCircleGaugeView* circle = gauge->circleLoaderView();
    gauge->sendMeasurements(readings(120, 99, 31, 70), 65);
    EXPECT_DOUBLE_EQ(circle->layerNamed(QStringLiteral("progressRightDb"))->strokeEnd, 1.0);
    EXPECT_EQ(circle->topTextLabel()->text(), QStringLiteral("99"));
    EXPECT_EQ(circle->bottomTextLabel()->text(), QStringLiteral("31"));
    EXPECT_EQ(gauge->lblAvg()->text(), QStringLiteral("70"));
    EXPECT_EQ(gauge->lblTime()->text(), QStringLiteral("01:05"));

    QVariantMap onlyMax = readings(60, 105, 20, 65);
    onlyMax.remove(QStringLiteral("min"));
    gauge->sendMeasurements(onlyMax, 66);
    EXPECT_EQ(circle->topTextLabel()->text(), QStringLiteral("99")) << "a maximum without a minimum changes neither";
    EXPECT_EQ(circle->bottomTextLabel()->text(), QStringLiteral("31"));
    EXPECT_DOUBLE_EQ(circle->layerNamed(QStringLiteral("progressRightDb"))->strokeEnd, 0.5);
}

TEST(DefaultCircleGaugeTest, LoudMarkersSitAt220And320DegreesWithLinesTo28PointsFromTheSides)
{
    // The loud lines start at 220 and 320 degrees and end 28 from the left and right edges. A peak
    // of 120 leaves them where they are.
    auto gauge = shownGauge<DefaultCircleGaugeViewController>();
    const DefaultCircleGaugeView* circle = gauge->circleLoaderView();
    const QPointF c(circle->width() / 2.0, circle->height() / 2.0);
    const ShapeLayer* leftLine = circle->layerNamed(QStringLiteral("progressLeftLoudLine"));
    const ShapeLayer* rightLine = circle->layerNamed(QStringLiteral("progressRightLoudLine"));
    ASSERT_TRUE(leftLine && rightLine);
    EXPECT_NEAR(angleOf(leftLine->path.first(), c), 220, 1e-6);
    EXPECT_NEAR(angleOf(rightLine->path.first(), c), 320, 1e-6);
    EXPECT_DOUBLE_EQ(leftLine->path.last().x(), 28);
    EXPECT_NEAR(rightLine->path.last().x(), circle->width() - 28, 1e-6);
    EXPECT_EQ(circle->lblLoudLeft()->text(), QStringLiteral("Loud"));
    gauge->sendMeasurements(readings(120), 1);
    EXPECT_NEAR(angleOf(circle->layerNamed(QStringLiteral("progressLeftLoudLine"))->path.first(), c), 220, 1e-6)
        << "the markers stay whatever the level";
}

TEST(DefaultCircleGaugeTest, ClickingTheMaximumShowsTheCurrentLevelAndResets)
{
    // Clicking the top title shows the calibrated 64 and calls resetMax once. Clicking the bottom
    // text calls resetMin. setupWeighting sets the centre title text.
    auto gauge = shownGauge<DefaultCircleGaugeViewController>();
    CountingGaugeDelegate delegate;
    gauge->setDelegate(&delegate);
    snmRecorder::sharedInstance().setCalibratedValue(64);
    click(gauge->circleLoaderView()->topTitleLabel());
    EXPECT_EQ(gauge->circleLoaderView()->topTextLabel()->text(), QStringLiteral("64"));
    EXPECT_EQ(delegate.maxResets, 1);
    click(gauge->circleLoaderView()->bottomTextLabel());
    EXPECT_EQ(delegate.minResets, 1);
    gauge->setupWeighting(QStringLiteral("dB-C"));
    EXPECT_EQ(gauge->lblCenterTitle()->text(), QStringLiteral("dB-C"));
}

TEST(DefaultCircleGaugeTest, XrScreenTakesItsIndentsAndReadingSize)
{
    // The gauge is not shown here. The indents are read before setupForParentViewController, so
    // the test sees that setup adds 49 to the top and 8 to the bottom.
    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone XR")));
    DefaultCircleGaugeViewController gauge;
    const double top = gauge.lcCircleViewTopIndent().constant();
    const double bottom = gauge.lcCircleViewBottomIndent().constant();
    gauge.setupForParentViewController();
    EXPECT_DOUBLE_EQ(gauge.lcCircleViewTopIndent().constant(), top + 49);
    EXPECT_DOUBLE_EQ(gauge.lcCircleViewBottomIndent().constant(), bottom + 8);
    EXPECT_DOUBLE_EQ(AppFonts::pointSize(gauge.lblAvg()->font()), 31);
}

// ---- Every style: stale readings ---------------------------------------------------------------

/// A gauge style shown as the main screen shows it, with the label of its current level.
struct StaleGaugeCase {
    // make builds and shows one style, and currentLevel reads that style's level label through the
    // base class.
    const char* style;
    std::function<std::unique_ptr<GaugeViewController>()> make;
    std::function<Label*(GaugeViewController&)> currentLevel;
};

template <class Gauge>
StaleGaugeCase staleCase(const char* style, Label* (Gauge::*label)() const)
{
    // The typed unique_ptr converts to the base class. The static_cast back to Gauge holds because
    // make built exactly that type.
    return {style, [] { return std::unique_ptr<GaugeViewController>(shownGauge<Gauge>()); },
            [label](GaugeViewController& gauge) { return (static_cast<Gauge&>(gauge).*label)(); }};
}

TEST(GaugeStaleReadingsTest, EveryStyleDimsAndShowsNoLevelUntilLiveReadingsReturn)
{
    // For each style, 85 first shows. Marking the readings stale shows "--" and dims the gauge
    // below half opacity. Clearing the flag and sending 72 brings back the level and full opacity.
    for (const StaleGaugeCase& style :
         {staleCase<CircleLoaderGaugeViewController>("circle loader", &CircleLoaderGaugeViewController::lblCenter),
          staleCase<RoundGaugeViewController>("divided round", &RoundGaugeViewController::lblCenter),
          staleCase<ArrowedGaugeViewController>("arrowed", &ArrowedGaugeViewController::lblCurrent),
          staleCase<DefaultCircleGaugeViewController>("default circle", &DefaultCircleGaugeViewController::lblCenter)}) {
        SCOPED_TRACE(style.style);
        std::unique_ptr<GaugeViewController> gauge = style.make();
        gauge->sendMeasurements(readings(85, 90, 40, 70), 12);
        ASSERT_EQ(style.currentLevel(*gauge)->text(), QStringLiteral("85"));

        gauge->setReadingsStale(true);
        EXPECT_TRUE(gauge->readingsStale());
        EXPECT_EQ(style.currentLevel(*gauge)->text(), QStringLiteral("--")) << "no old level passes for a live one";
        EXPECT_LT(ViewTools::alpha(gauge->view()), 0.5) << "the whole gauge is dimmed";

        gauge->setReadingsStale(false);
        gauge->sendMeasurements(readings(72, 90, 40, 70), 13);
        EXPECT_FALSE(gauge->readingsStale());
        EXPECT_EQ(style.currentLevel(*gauge)->text(), QStringLiteral("72"));
        EXPECT_DOUBLE_EQ(ViewTools::alpha(gauge->view()), 1.0);
    }
}

}  // namespace
