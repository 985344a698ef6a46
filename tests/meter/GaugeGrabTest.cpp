// Every gauge style on the main screen, in both schemes and two device sizes: laid out inside
// its container, and grabbed to PNG (grabs/ beside the test programs) to be looked at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>

#include "services/AppSettingsState.h"
#include "ui/gauges/ArrowedGaugeView.h"
#include "meter/gauges/ArrowedGaugeViewController.h"
#include "meter/MainScreenView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "MainScreenFixture.h"

namespace {

// One run: the gauge style number, the device preset name and the colour scheme id. The preset and
// the scheme also name the PNG.
struct GaugeGrabCase {
    qint64 gaugeType;
    const char* preset;
    const char* scheme;
};

class GaugeGrabTest : public MainScreenFixture, public ::testing::WithParamInterface<GaugeGrabCase> {
protected:
    // The device profile and gauge type are set before the fixture's SetUp, so the main screen is
    // built with them. The scheme is applied afterwards to the screen that was built.
    void SetUp() override
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
        AppSettingsState::currentState().setMainGaugeType(GetParam().gaugeType);
        MainScreenFixture::SetUp();
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
    }
};

TEST_P(GaugeGrabTest, GaugeShowsTheLevelWithEveryTextInsideItsContainer)
{
    // Starts measuring and waits for the recorder to be active. It then feeds four levels with 19
    // clock units between them; the last one, 72, is the level the gauge must show.
    screen->startStopMeasurements();
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    for (int level : {48, 83, 67, 72}) {
        setLevel(level);
        advanceClock(19);
        screen->measureDB();
    }
    auto* gauge = dynamic_cast<ViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    // Collects the labels that are visible relative to the gauge's view and have text. It is
    // called again each time because the gauge's labels change as readings arrive.
    const auto shownLabels = [gauge] {
        QList<const Label*> shown;
        for (const Label* label : gauge->view()->findChildren<Label*>()) {
            if (label->isVisibleTo(gauge->view()) && !label->text().isEmpty())
                shown.append(label);
        }
        return shown;
    };
    // Waits, rather than checking once, until some shown label reads "72".
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        const QList<const Label*> shown = shownLabels();
        return std::any_of(shown.cbegin(), shown.cend(), [](const Label* label) { return label->text() == QLatin1String("72"); });
    })) << "the current level is on the gauge";
    TestSupport::spin(600);  // the needle and the ring settle for the grab

    QWidget* container = screen->scene()->vGaugeContainer;
    EXPECT_EQ(gauge->view()->size(), container->size());
    // Each label's frame, mapped into the gauge view's coordinates, must lie inside the view. The
    // failure message prints the text and the frame.
    for (const Label* label : shownLabels()) {
        const QRect frame(label->mapTo(gauge->view(), QPoint(0, 0)), label->size());
        EXPECT_TRUE(gauge->view()->rect().contains(frame))
            << qPrintable(label->text()) << " at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    if (const auto* arrowed = dynamic_cast<const ArrowedGaugeViewController*>(gauge)) {
        // The scale's turned texts are drawn by the meter, not labels: each must lie inside the
        // meter's widget (which clips) and inside the gauge's view.
        const ArrowedGaugeView* meter = arrowed->gaugeView();
        // Measures each text unturned and centred on the origin, then rotates it and moves it to
        // its centre. mapRect returns the axis-aligned bounds of the turned box, so at slanted
        // angles this check is stricter than the text's real outline.
        for (const GaugeScaleText& text : meter->valueLabels()) {
            const QSizeF size = QFontMetricsF(text.font).size(0, text.text);
            QTransform turn;
            turn.translate(text.centre.x(), text.centre.y());
            turn.rotateRadians(text.rotation);
            const QRectF box = turn.mapRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
            EXPECT_TRUE(QRectF(meter->rect()).contains(box)) << qPrintable(text.text) << " cut off by the meter";
            const QRectF inGauge = box.translated(meter->mapTo(gauge->view(), QPoint(0, 0)));
            EXPECT_TRUE(QRectF(gauge->view()->rect()).contains(inGauge)) << qPrintable(text.text) << " outside the gauge";
        }
    }

    // Writes to a grabs folder one level above the program's directory; mkpath creates it if it is
    // missing. Spaces in the preset become underscores, for example
    // gauge2-iPhone_8-whiteScheme.png.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../grabs");
    QDir().mkpath(folder);
    const QString name = QStringLiteral("gauge%1-%2-%3.png")
                             .arg(GetParam().gaugeType)
                             .arg(QString::fromLatin1(GetParam().preset).replace(' ', '_'), QString::fromLatin1(GetParam().scheme));
    // The whole window is grabbed, not only the gauge.
    EXPECT_TRUE(window->grab().save(folder + '/' + name));
}

// Four styles, two presets and two schemes make 16 cases.
INSTANTIATE_TEST_SUITE_P(
    StylesSchemesDevices, GaugeGrabTest,
    ::testing::Values(GaugeGrabCase{1, "iPhone 12", "default"}, GaugeGrabCase{1, "iPhone 12", "whiteScheme"},
                      GaugeGrabCase{1, "iPhone 8", "default"}, GaugeGrabCase{1, "iPhone 8", "whiteScheme"},
                      GaugeGrabCase{2, "iPhone 12", "default"}, GaugeGrabCase{2, "iPhone 12", "whiteScheme"},
                      GaugeGrabCase{2, "iPhone 8", "default"}, GaugeGrabCase{2, "iPhone 8", "whiteScheme"},
                      GaugeGrabCase{3, "iPhone 12", "default"}, GaugeGrabCase{3, "iPhone 12", "whiteScheme"},
                      GaugeGrabCase{3, "iPhone 8", "default"}, GaugeGrabCase{3, "iPhone 8", "whiteScheme"},
                      GaugeGrabCase{4, "iPhone 12", "default"}, GaugeGrabCase{4, "iPhone 12", "whiteScheme"},
                      GaugeGrabCase{4, "iPhone 8", "default"}, GaugeGrabCase{4, "iPhone 8", "whiteScheme"}));

}  // namespace
