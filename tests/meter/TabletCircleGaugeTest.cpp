// The circle gauge on a tablet held either way: every text stays clear of the others and of the
// ring, with the analyser's NC reading as the longest title. Grabbed to PNG to be looked at.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QStyle>

#include <cmath>

#include "MainScreenFixture.h"
#include "meter/MainScreenView.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "services/AppSettingsState.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/gauges/SSCircleLoaderView.h"

namespace {

struct TabletCircleCase {
    bool landscape;
    const char* scheme;
};

class TabletCircleGaugeTest : public MainScreenFixture, public ::testing::WithParamInterface<TabletCircleCase> {
protected:
    void SetUp() override
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPad Pro 11")).turnedToLandscape(GetParam().landscape));
        AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Classic);
        MainScreenFixture::SetUp();
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
    }
};

/// The rectangle a text takes inside `bounds` by `alignment`, in `view`'s coordinates.
QRect placedText(const QWidget* widget, QSize text, Qt::Alignment alignment, const QWidget* view)
{
    const QRect inWidget = QStyle::alignedRect(Qt::LeftToRight, alignment, text.boundedTo(widget->size()), widget->rect());
    return QRect(widget->mapTo(view, inWidget.topLeft()), inWidget.size());
}

/// Where a label's text shows (labels centre or align their text in a wider frame).
QRect shownTextFrame(const QLabel* label, const QWidget* view)
{
    const QSize text = QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 10000), int(label->alignment()), label->text()).size();
    return placedText(label, text, label->alignment(), view);
}

/// Where the glyphs of a label's one-line text show: centred or aligned across the label, from
/// the top of the capitals to the baseline (the labels here show capitals and digits).
QRect shownTextFrame(const Label* label, const QWidget* view)
{
    const QRectF band = label->textRectForBounds(QRectF(label->rect()), label->numberOfLines());
    const QFontMetricsF metrics(label->font());
    const double width = std::min(metrics.horizontalAdvance(label->text()), double(label->width()));
    const double baseline = band.y() + metrics.ascent();
    const QRect inLabel = QStyle::alignedRect(Qt::LeftToRight, label->textAlignment() & Qt::AlignHorizontal_Mask,
                                              QSize(int(std::ceil(width)), int(std::ceil(metrics.capHeight()))),
                                              QRect(0, int(baseline - metrics.capHeight()), label->width(), int(std::ceil(metrics.capHeight()))));
    return QRect(label->mapTo(view, inLabel.topLeft()), inLabel.size());
}

struct ShownText {
    QString text;
    QRect frame;
};

TEST_P(TabletCircleGaugeTest, TextsStayClearOfEachOtherAndOfTheRing)
{
    screen->startStopMeasurements();
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    setLevel(62);
    advanceClock(754);
    screen->measureDB();
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    gauge->setupWeighting(QStringLiteral("NC"));
    QCoreApplication::sendPostedEvents();
    TestSupport::spin(300);
    QWidget* view = gauge->view();

    QList<ShownText> texts;
    for (const QLabel* label : view->findChildren<QLabel*>())
        if (label->isVisibleTo(view) && !label->text().isEmpty())
            texts.append({label->text().simplified(), shownTextFrame(label, view)});
    for (const Label* label : view->findChildren<Label*>())
        if (label->isVisibleTo(view) && !label->text().isEmpty())
            texts.append({label->text().simplified(), shownTextFrame(label, view)});
    ASSERT_GE(texts.size(), 8);
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_TRUE(view->rect().contains(texts[i].frame)) << qPrintable(texts[i].text) << " leaves the gauge";
        for (int j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].frame.intersects(texts[j].frame)) << qPrintable(texts[i].text) << " touches " << qPrintable(texts[j].text);
    }
    // The texts inside the circle stay well inside its ring, below the OVER mark at its top.
    const SSCircleLoaderView* circle = gauge->circleLoaderView();
    const QPointF centre = QRectF(circle->geometry()).translated(circle->parentWidget()->mapTo(view, QPoint(0, 0))).center();
    const double clear = 0.85 * circle->dbRadius();
    const auto distance = [&](QPointF point) { return std::hypot(point.x() - centre.x(), point.y() - centre.y()); };
    const QRect title = shownTextFrame(gauge->lblCenterTitle(), view);
    const QRect digits = shownTextFrame(gauge->lblCenter(), view);
    const QRect time = shownTextFrame(gauge->lblTime(), view);
    EXPECT_LT(distance(QPointF(title.center().x(), title.top())), clear) << "the weighting reaches the OVER mark";
    EXPECT_LT(distance(QPointF(time.center().x(), time.bottom())), clear) << "the time reaches the ring";
    for (const QPoint corner : {digits.topLeft(), digits.topRight(), digits.bottomLeft(), digits.bottomRight()})
        EXPECT_LT(distance(corner), circle->dbRadius()) << "the level's digits reach the ring";

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../grabs");
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(
        folder + QStringLiteral("/tablet-circle-%1-%2.png").arg(GetParam().landscape ? "landscape" : "portrait", GetParam().scheme)));
}

INSTANTIATE_TEST_SUITE_P(BothWays, TabletCircleGaugeTest,
                         ::testing::Values(TabletCircleCase{false, "default"}, TabletCircleCase{true, "default"},
                                           TabletCircleCase{true, "whiteScheme"}));

}  // namespace
