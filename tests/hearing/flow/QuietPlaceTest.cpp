// The quiet-place check: the bars and the continue button by peak, the gauge's needle, and the
// meter's real reading of a tone played through the private audio server.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include <cmath>
#include <optional>

#include "HearingFlowSupport.h"
#include "startup/AppStartup.h"
#include "engine/recorder/snmRecorder.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewTools.h"
#include "support/MeterTicks.h"
#include "support/PulseTestSink.h"
#include "support/SineInput.h"
#include "ui/ColorPalette.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

using HearingFlowSupport::FlowWindow;

namespace {

// Taken from the screen's own constants, so the bar string follows any change to its colours.
constexpr unsigned kQuietTestGreen = HTQuitePlaceViewController::kQuietBarColor;
constexpr unsigned kQuietTestRed = HTQuitePlaceViewController::kLoudBarColor;

/// 'g' green, 'r' red, '.' off, bar 1 first.
QString barsOf(HTQuitePlaceViewController& screen)
{
    // Any colour that is neither green nor red is '.', so a lit bar in some third colour reads as
    // off.
    QString bars;
    for (int k = 1; k <= HTQuitePlaceViewController::kBarCount; ++k) {
        const QColor color = screen.barColor(k);
        bars += color == ColorPalette::colorWithHex(kQuietTestGreen) ? 'g'
                : color == ColorPalette::colorWithHex(kQuietTestRed) ? 'r'
                                                                      : '.';
    }
    return bars;
}

// Setting the why-passed flag makes the initial flow open at the quiet-place screen. A failed
// present gives nullptr.
HTQuitePlaceViewController* presentQuietPlace(FlowWindow& screen)
{
    UserDefaults::standard().setBool(true, QString::fromLatin1(HearTestNavigationController::kWhyPassedKey));
    if (!screen.present(HearTestNavigationController::hearTestInitialFlow()))
        return nullptr;
    return screen.waitForTop<HTQuitePlaceViewController>();
}

}  // namespace

// Below 14 nothing is lit. From 14 up, bars light in turn; each new bar moves the needle 20
// degrees from -90. The fifth bar, at 49, is the first red one, and it disables continue and shows
// the warning. From 78 up, all eight bars are lit and the needle stays at 70.
TEST(QuietPlaceTest, PeaksLightTheBarsAndTooLoudDisablesContinue)
{
    struct Case {
        int peak;
        const char* bars;
        bool high;
        double needle;  // degrees from straight up
    };
    const Case cases[] = {
        {0, "........", false, -90},  {13, "........", false, -90}, {14, "g.......", false, -70},
        {26, "g.......", false, -70}, {33, "g.......", false, -70}, {34, "gg......", false, -50},
        {41, "ggg.....", false, -30}, {48, "gggg....", false, -10}, {49, "ggggr...", true, 10},
        {57, "ggggr...", true, 10},   {58, "ggggrr..", true, 30},   {68, "ggggrrr.", true, 50},
        {78, "ggggrrrr", true, 70},   {130, "ggggrrrr", true, 70},
    };
    // One screen serves every case in rising order of peak, so each case also checks the change
    // from the previous reading.
    HTQuitePlaceViewController screen;
    screen.view();
    for (const Case& c : cases) {
        screen.dbValueUpdated(c.peak);
        // The needle turns to the reading too: left in silence, in the red part when too loud.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return std::abs(screen.gaugeView()->needleRotation() - c.needle) < 1e-6; }))
            << "peak " << c.peak << " needle " << screen.gaugeView()->needleRotation();
        EXPECT_EQ(barsOf(screen), QLatin1String(c.bars)) << "peak " << c.peak;
        EXPECT_EQ(screen.btnOption1()->isEnabled(), !c.high) << "peak " << c.peak;
        EXPECT_DOUBLE_EQ(ViewTools::alpha(screen.btnOption1()), c.high ? 0.5 : 1.0) << "peak " << c.peak;
        EXPECT_EQ(!screen.lblWarning()->isHidden(), c.high) << "peak " << c.peak;
        EXPECT_EQ(!screen.ivWarning()->isHidden(), c.high) << "peak " << c.peak;
    }
}

// Before any reading, one green bar shows, continue is off, and the warning already holds the
// too-loud text.
TEST(QuietPlaceTest, ContinueWaitsForTheFirstReading)
{
    HTQuitePlaceViewController screen;
    screen.view();
    EXPECT_EQ(barsOf(screen), "g.......");
    EXPECT_FALSE(screen.btnOption1()->isEnabled());
    EXPECT_EQ(screen.lblWarning()->text(), Localization::localizedString(QStringLiteral("hearTestQuitePlaceTooLoud")));
}

// The rotation is -90 + 180 × fraction, clamped at 90, so 0.44 gives -10.8 and 2 gives 90. "High"
// means the fraction is above 80/180 (about 0.444), which is why 0.45 is high and 0.44 is not.
TEST(QuietPlaceTest, NeedleTurnsWithTheFractionAndReportsItsRedPart)
{
    struct Case {
        double fraction;
        double rotation;  // from straight up
        bool high;
    };
    const Case cases[] = {{0.45, -9, true}, {0.44, -10.8, false}, {0, -90, false}, {1, 90, true}, {2, 90, true}};
    for (const Case& c : cases) {
        HTQuitePlaceGaugeView gauge;
        // `high` stays empty unless the gauge calls the delegate, so each case also checks that it
        // reports.
        struct Listener : HTQuitePlaceGaugeViewDelegate {
            void gaugeValueIsHigh(bool value) override { high = value; }
            std::optional<bool> high;
        } listener;
        gauge.setDelegate(&listener);
        gauge.gaugeValueDidUpdate(c.fraction);
        EXPECT_EQ(listener.high, c.high) << c.fraction;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return std::abs(gauge.needleRotation() - c.rotation) < 1e-9; }))
            << c.fraction << " rotation " << gauge.needleRotation();
    }
}

TEST(QuietPlaceTest, GaugeLayersFollowTheViewSize)
{
    // The band (50 wide) reaches the top of the view, or its sides when the view is narrow.
    struct Case {
        QSize size;
        double radius;
    };
    // The radius is the smaller of 160 − 25 and width/2 − 25. At 400 that gives 135, so the band
    // reaches the top. At 300 it gives 125 and at 240 it gives 95, so 150 + 125 + 25 = 300 and 120
    // + 95 + 25 = 240 touch the sides.
    for (const Case c : {Case{{400, 180}, 135}, Case{{300, 180}, 125}, Case{{240, 180}, 95}}) {
        HTQuitePlaceGaugeView gauge;
        gauge.setGaugeBackgroundColor(Qt::black);
        gauge.resize(c.size);
        QStringList names;
        for (const auto& layer : gauge.layers())
            names.append(layer.name);
        // The order is fixed, and the checks below index it: 0 is red, 2 is the gap, 3 is the
        // arrow.
        EXPECT_EQ(names, QStringList({"redCircle", "greenCircle", "gapCircle", "arrow", "arrowCircle"}));
        const QPointF center = gauge.gaugeCenter();
        EXPECT_EQ(center, QPointF(c.size.width() / 2.0, 160));
        // The red part ends at the right of the half circle.
        const QPointF redEnd = gauge.layers()[0].path.currentPosition();
        EXPECT_NEAR(redEnd.x(), center.x() + c.radius, 1e-6) << c.size.width();
        EXPECT_NEAR(redEnd.y(), 160, 1e-6);
        EXPECT_LE(redEnd.x() + 25, c.size.width() + 1e-6) << "the band stays inside the view";
        // The needle's tip sits on the arc's middle line.
        EXPECT_NEAR(gauge.layers()[3].path.boundingRect().top(), 160 - c.radius, 1e-6) << c.size.width();
        // The gap ring is stroked in the background colour set above.
        EXPECT_EQ(gauge.layers()[2].stroke, QColor(Qt::black));
    }
    // The same 80/180 that splits high from not high in the needle test.
    EXPECT_EQ(HTQuitePlaceGaugeView::currentGaugeBreakerValue(), 80.0 / 180.0);
}

TEST(QuietPlaceTest, ShownItPollsTheMeterWithoutARecordAndLeavingStopsBoth)
{
    FlowWindow screen;
    HTQuitePlaceViewController* quiet = presentQuietPlace(screen);
    ASSERT_TRUE(quiet);
    EXPECT_TRUE(quiet->isPolling());
    // A quiet reading enables continue, so the click leaves the screen.
    quiet->dbValueUpdated(30);
    quiet->btnOption1()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.top() != quiet && ScreenTestSupport::transitionsIdle(screen.window); }));
    EXPECT_FALSE(quiet->isPolling());
    // Leaving stops the polling, and the recorder is not active.
    EXPECT_FALSE(snmRecorder::sharedInstance().isActive());
    // Popping back to the screen restarts the polling.
    screen.flow()->popViewControllerAnimated(false);
    ASSERT_TRUE(screen.waitForTop<HTQuitePlaceViewController>());
    EXPECT_TRUE(quiet->isPolling());
}

TEST(QuietPlaceTest, AToneThroughTheRealCaptureDrivesTheBars)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    // The weighting is stored before start-up registers its components.
    UserDefaults::standard().setString(QStringLiteral("dB-A"), QStringLiteral("weighting"));
    PulseTestSink sink(QStringLiteral("quietplace"));
    // The test sink plays a sine at 0.3 as the capture input.
    ASSERT_TRUE(TestSupport::useSineAsInput(sink, 0.3));
    AppStartup::registerComponents();
    FlowWindow screen;
    HTQuitePlaceViewController* quiet = presentQuietPlace(screen);
    ASSERT_TRUE(quiet);
    snmRecorder& meter = snmRecorder::sharedInstance();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return meter.isActive() && meter.calibratedValue() > 20; }))
        << "the tone reaches the meter";
    // Waits until the meter's average has settled on the tone.
    ASSERT_NO_FATAL_FAILURE(TestSupport::waitForMeterTicks());  // the average settles on the tone
    const int measured = meter.calibratedValue();
    const int coefficient = meter.globalCalibrationCoef();
    // Shift the reading by the calibration coefficient to levels inside a bar's range.
    struct Case {
        int level;
        const char* bars;
        bool high;
    };
    const Case cases[] = {{44, "ggg.....", false}, {73, "ggggrrr.", true}};
    for (const Case& c : cases) {
        // The reading moves with the coefficient. If the tone reads 60, for example, level 44 sets
        // the coefficient 16 lower, which lights three green bars.
        meter.setGlobalCoef(coefficient + c.level - measured);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return barsOf(*quiet) == QLatin1String(c.bars); }))
            << "level " << c.level << ": " << barsOf(*quiet).toStdString() << " at " << meter.calibratedValue();
        EXPECT_EQ(quiet->btnOption1()->isEnabled(), !c.high) << "level " << c.level;
    }
    // Restores the stored coefficient so later tests read the meter uncalibrated by this one.
    meter.setGlobalCoef(coefficient);
    // Polling for the screen must leave no recording or data files behind.
    QStringList documents = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Documents")
                                .entryList({"*.caf", "*.wav", "*.csv"}, QDir::Files);
    EXPECT_TRUE(documents.isEmpty()) << documents.join(',').toStdString();
}

TEST(QuietPlaceTest, ReachedFromTheBeforeTestPageItHasACloseButtonThatLeavesTheFlow)
{
    FlowWindow screen;
    HTQuitePlaceViewController* first = presentQuietPlace(screen);
    ASSERT_TRUE(first);
    // Reached directly through the why-passed flag, the screen has no close button.
    EXPECT_FALSE(first->closeButton());
    screen.flow()->closeHearingTest();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));

    // With the intro passed but the why step not passed, the flow opens at the intro page, whose
    // continue pushes a quiet-place screen that has a close button.
    UserDefaults::standard().setBool(false, QString::fromLatin1(HearTestNavigationController::kWhyPassedKey));
    UserDefaults::standard().setBool(true, QString::fromLatin1(HearTestNavigationController::kIntroPassedKey));
    ASSERT_TRUE(screen.present(HearTestNavigationController::hearTestInitialFlow()));
    ASSERT_TRUE(screen.waitForTop<HTBaseIntroViewController>());
    screen.topAs<HTBaseIntroViewController>()->btnOption1()->click();
    HTQuitePlaceViewController* pushed = screen.waitForTop<HTQuitePlaceViewController>();
    ASSERT_TRUE(pushed);
    ASSERT_TRUE(pushed->closeButton());
    // The close button sits as the navigation item's right bar widget.
    EXPECT_EQ(pushed->navigationItem().rightBarButtonWidget(), pushed->closeButton());
    pushed->closeButton()->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.root->presentedViewController(); }));
}
