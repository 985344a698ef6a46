/*
 * Checks that painting a held-maximum fill and line leaves out only a point whose y is NaN or an
 * infinity, draws everything else, and logs the omission. FrameWithOneBadPoint builds a flat frame
 * with one bad point. paint renders it onto a black image through SpectrumPainter after setting
 * drawable coordinates. The parameterised test then samples pixels on both sides of the bad point
 * and at it, and searches the captured log.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/spectrum/SpectrumPainter.h"
#include "engine/spectrum/drawing/SpectrumGraphFrame.h"
#include "support/LogCapture.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

/// A flat held-maximum line and fill at y = 50 across the plot, with one point (x = 100) not a
/// finite number.
struct FrameWithOneBadPoint {
    // The strip pairs a bottom point (x, 0) with a top point (x, y) for each of the 21 x positions
    // from 0 to 200, giving 42 strip points. frame.maximumLine points at this object's own line,
    // so the object must stay in place while its frame is painted.
    explicit FrameWithOneBadPoint(float bad)
    {
        for (int x = 0; x <= kWidth; x += 10) {
            const double y = x == 100 ? double(bad) : 50.0;
            line.emplace_back(x, y);
            frame.maximumFill.strip.emplace_back(x, 0);
            frame.maximumFill.strip.emplace_back(x, y);
        }
        frame.maximumFill.color = Qt::blue;
        frame.maximumLine = {&line, Qt::red, 2};
    }
    std::vector<QPointF> line;
    SpectrumGraphFrame frame;
};

QImage paint(const SpectrumGraphFrame& frame)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    SpectrumPainter spectrumPainter;
    SpectrumPainter::useDrawableCoordinates(painter, 1.0, kHeight);
    spectrumPainter.paintGraph(painter, frame);
    return image;
}

class PainterWithBadPoint : public testing::TestWithParam<float> {};

TEST_P(PainterWithBadPoint, LeavesOutOnlyThePointThatIsNotFinite)
{
    FrameWithOneBadPoint input(GetParam());
    TestSupport::LogCapture log;
    const QImage image = paint(input.frame);
    // y up: the line at 50 is row 49/50 on the image, the fill below it.
    EXPECT_EQ(image.pixelColor(30, 80), QColor(Qt::blue)) << "fill left of the bad point";
    EXPECT_EQ(image.pixelColor(170, 80), QColor(Qt::blue)) << "fill right of the bad point";
    // Every fill segment touching x = 100 uses the bad point, so column 100 keeps the black
    // background.
    EXPECT_EQ(image.pixelColor(100, 80), QColor(Qt::black)) << "no fill at the bad point";
    EXPECT_EQ(image.pixelColor(30, 50).red(), 255) << "line left of the bad point";
    EXPECT_EQ(image.pixelColor(170, 50).red(), 255) << "line right of the bad point";
    EXPECT_TRUE(log.contains(QStringLiteral("left out")));
}

// Each of the three non-finite values runs the whole test once.
INSTANTIATE_TEST_SUITE_P(NotFinite, PainterWithBadPoint,
                         testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                         std::numeric_limits<float>::infinity(),
                                         -std::numeric_limits<float>::infinity()));

}  // namespace
