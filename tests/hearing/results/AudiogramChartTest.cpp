// The audiogram chart's geometry, its drawing and its PNG export.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "hearing/HearingTestResultsModel.h"
#include "hearing/screens/results/HTAudiogramChartView.h"
#include "support/TestSupport.h"

namespace {

// Chart size in points used by every test; the PNG export doubles it to 716 by 600 pixels.
const QSizeF kAudiogramTestSize(358, 300);

// Finds the horizontal grid line whose label has the given text; if there is none, it records a
// non-fatal failure and returns a default line so the caller's check can still run.
HTAudiogramChartView::GridLine gridLineTitled(const HTAudiogramChartView::Drawing& drawing, const QString& title)
{
    for (const auto& line : drawing.horizontalLines) {
        if (line.label.text == title)
            return line;
    }
    ADD_FAILURE() << "no grid line titled " << title.toStdString();
    return {};
}

}  // namespace

TEST(AudiogramChart, AxisGeometryFollowsTheWidestTitles)
{
    // The origin sits 18 points right of the Y labels and 8 above the X labels; the 36 and 16
    // subtracted below are twice these margins, and the /5 and /10 are the gaps between 6 vertical
    // and 11 horizontal lines.
    const HTChartAxisDescription axes = HTChartAxisDescription::audiogramAxes(QFont());
    EXPECT_EQ(axes.widestXAxisLabel(), "250 Hz");  // first of the six-character titles
    EXPECT_EQ(axes.widestYAxisLabel(), "-10");
    EXPECT_DOUBLE_EQ(axes.xShift(), axes.biggestYLabelSize().width() + 4);
    EXPECT_DOUBLE_EQ(axes.yShift(), axes.biggestXLabelSize().height() + 2);
    const QPointF origin = axes.zeroCoordinatePointForViewSize(kAudiogramTestSize);
    EXPECT_DOUBLE_EQ(origin.x(), axes.xShift() + 18);
    EXPECT_DOUBLE_EQ(origin.y(), 300 - axes.yShift() - 8);
    EXPECT_DOUBLE_EQ(axes.xAxisItemSizeForViewWidth(358), (358 - 36 - axes.xShift()) / 5);
    EXPECT_DOUBLE_EQ(axes.yAxisItemSizeForViewHeight(300), (300 - 16 - axes.yShift()) / 10);

    // A default description has no titles, so its widest label is empty.
    HTChartAxisDescription empty;
    EXPECT_EQ(empty.widestXAxisLabel(), QString());
}

// Each level is converted to a chart value and plotted at the frequency column i % 6; levels
// beyond the range, 95 and -15, must stop at the "90" and "-10" lines.
TEST(AudiogramChart, LevelsLandOnTheirGridLines)
{
    HTAudiogramChartView view;
    view.resize(kAudiogramTestSize.toSize());
    // Levels in dB HL and the grid title each must lie on; beyond the chart they stop at its edge.
    const struct {
        int level;
        const char* line;
    } cases[] = {{95, "90"}, {90, "90"}, {35, "30"}, {0, "0"}, {-10, "-10"}, {-15, "-10"}};
    auto chart = std::make_shared<HTChartDescription>();
    for (int i = 0; i < int(std::size(cases)); ++i)
        chart->values.append(QPointF(i % 6, HearingTestResultsModel::floatValueForResult(cases[i].level)));
    view.addChart(chart);

    const auto drawing = view.drawing();
    ASSERT_EQ(drawing.horizontalLines.size(), 11);
    ASSERT_EQ(drawing.verticalLines.size(), 6);
    EXPECT_EQ(drawing.horizontalLines.first().label.text, "90");
    EXPECT_EQ(drawing.horizontalLines.last().label.text, "-10");
    ASSERT_EQ(drawing.charts.size(), 1);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].level);
        const double y = drawing.charts[0].points[i].y();
        if (cases[i].level == 35) {
            // 35 dB HL lies half-way between the "30" and "40" lines.
            EXPECT_NEAR(y, (gridLineTitled(drawing, "30").line.y1() + gridLineTitled(drawing, "40").line.y1()) / 2, 1e-9);
        } else {
            EXPECT_NEAR(y, gridLineTitled(drawing, cases[i].line).line.y1(), 1e-9);
        }
        EXPECT_NEAR(drawing.charts[0].points[i].x(), drawing.verticalLines[i % 6].line.x1(), 1e-9);
    }
}

TEST(AudiogramChart, TitlesSitBesideAndBelowTheirLines)
{
    HTAudiogramChartView view;
    view.resize(kAudiogramTestSize.toSize());
    const auto drawing = view.drawing();
    for (const auto& line : drawing.horizontalLines) {
        EXPECT_NEAR(line.label.frame.center().y(), line.line.y1(), 1e-9) << line.label.text.toStdString();
        EXPECT_LE(line.label.frame.right(), line.line.x1());
    }
    for (const auto& line : drawing.verticalLines) {
        EXPECT_NEAR(line.label.frame.center().x(), line.line.x1(), 1e-9) << line.label.text.toStdString();
        EXPECT_NEAR(line.label.frame.bottom(), kAudiogramTestSize.height(), 1e-9);
        EXPECT_LE(line.line.y2(), line.label.frame.top() + 2);
    }
}

TEST(AudiogramChart, ChartsComeAndGoByIdentity)
{
    HTAudiogramChartView view;
    auto left = std::make_shared<HTChartDescription>();
    auto right = std::make_shared<HTChartDescription>();
    view.addChart(left);
    view.addChart(right);
    view.addChart(left);
    EXPECT_EQ(view.charts().size(), 3);
    view.removeChart(left);
    ASSERT_EQ(view.charts().size(), 1);
    EXPECT_EQ(view.charts().first(), right);

    // Without axes, a drawing has neither grid lines nor charts.
    view.setAxisDescription(std::nullopt);
    EXPECT_TRUE(view.drawingForSize(kAudiogramTestSize).horizontalLines.isEmpty());
    EXPECT_TRUE(view.drawingForSize(kAudiogramTestSize).charts.isEmpty());
}

TEST(AudiogramChart, ExportsAPngOfTheChart)
{
    HTAudiogramChartView view;
    view.resize(kAudiogramTestSize.toSize());
    auto chart = std::make_shared<HTChartDescription>();
    chart->chartColor = QColor(215, 102, 86);
    // Every value is 5, so the line between the points is level.
    for (int i = 0; i < 6; ++i)
        chart->values.append(QPointF(i, 5));
    view.addChart(chart);

    const QString path = TestSupport::tempPath("audiogram.png");
    ASSERT_TRUE(view.writePng(path));
    QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(716, 600));  // two pixels per point
    // The chart's line runs through the middle of the chart: its colour is there.
    const QPointF onLine = view.drawing().charts[0].points[2] * 2 + QPointF(12, 0);
    const QColor pixel = image.pixelColor(onLine.toPoint());
    EXPECT_EQ(pixel, chart->chartColor) << pixel.name().toStdString();

    // Writing into a folder that does not exist fails and leaves no file.
    EXPECT_FALSE(view.writePng(TestSupport::tempPath("missing-folder/audiogram.png")));
    EXPECT_FALSE(QFile::exists(TestSupport::tempPath("missing-folder/audiogram.png")));
}
