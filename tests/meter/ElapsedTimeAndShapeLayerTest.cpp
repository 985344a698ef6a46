/*
 * Checks two helpers with table-driven and plain Google Test cases. formatElapsedTime keeps only
 * the minutes within the hour and the whole seconds, and turns negative, NaN and infinite input
 * into "00:00". ShapeLayer's strokedPath cuts its polyline to the share of its total length
 * between strokeStart and strokeEnd. arcPoints builds arcs in screen angles, where y grows
 * downward, in either direction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "meter/gauges/ElapsedTime.h"
#include "ui/ShapeLayer.h"

namespace {

struct TimeCase {
    double seconds;
    const char* text;
};

class ElapsedTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(ElapsedTimeTest, ShowsMinutesWithinTheHourAndSeconds)
{
    EXPECT_EQ(formatElapsedTime(GetParam().seconds), QString::fromLatin1(GetParam().text));
}

// 59.9 is cut to 59 rather than rounded. 3600 wraps to "00:00", and 3725 seconds is 1 h 2 min 5 s,
// so the hour drops and "02:05" shows.
INSTANTIATE_TEST_SUITE_P(Times, ElapsedTimeTest,
                         ::testing::Values(TimeCase{0, "00:00"}, TimeCase{59.9, "00:59"}, TimeCase{60, "01:00"},
                                           TimeCase{3599, "59:59"}, TimeCase{3600, "00:00"}, TimeCase{3725, "02:05"},
                                           TimeCase{-3, "00:00"}, TimeCase{std::nan(""), "00:00"},
                                           TimeCase{std::numeric_limits<double>::infinity(), "00:00"}));

TEST(ShapeLayerTest, StrokesTheRequestedShareOfTheLength)
{
    ShapeLayer layer;
    layer.path = QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)});
    // Each leg is 10 long, so 0.75 of 20 is 15, which is 5 down the second leg at (10, 5). A start
    // of 0.25 is 5 along the first leg, at (5, 0).
    EXPECT_DOUBLE_EQ(layer.length(), 20);
    layer.strokeEnd = 0.75;
    const QPolygonF stroked = layer.strokedPath();
    ASSERT_EQ(stroked.size(), 3);
    EXPECT_EQ(stroked.last(), QPointF(10, 5));
    layer.strokeStart = 0.25;
    EXPECT_EQ(layer.strokedPath().first(), QPointF(5, 0));
    layer.strokeEnd = 0.25;
    // A start equal to the end strokes nothing, and an end above 1 is held to the whole line.
    EXPECT_TRUE(layer.strokedPath().isEmpty());
    layer.strokeStart = 0;
    layer.strokeEnd = 7;  // beyond the end: the whole line
    EXPECT_EQ(layer.strokedPath().last(), QPointF(10, 10));
}

TEST(ShapeLayerTest, ArcsRunInScreenAnglesInEitherDirection)
{
    // With y down, 90 degrees is the bottom (0, 10). Going through 180 degrees reaches the left
    // side, and 270 degrees is the top. Point 90 is the halfway angle, and 181 points means one
    // per degree, both ends included.
    const QPolygonF left = arcPoints(QPointF(0, 0), 10, 90, 270, true);
    EXPECT_NEAR(left.first().y(), 10, 1e-9);   // bottom
    EXPECT_NEAR(left[90].x(), -10, 1e-9);      // through the left side
    EXPECT_NEAR(left.last().y(), -10, 1e-9);   // to the top
    const QPolygonF right = arcPoints(QPointF(0, 0), 10, 90, 270, false);
    EXPECT_NEAR(right[90].x(), 10, 1e-9);      // through the right side
    EXPECT_EQ(left.size(), 181);
}

}  // namespace
