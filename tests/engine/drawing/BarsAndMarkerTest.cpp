/*
 * Tests for SpectrumBarsLayout, which turns an octave vertex list (two end points around one point
 * per band centre) into whole-pixel bars, a highlighted bar and held-maximum planks, and for
 * SpectrumMarker::snappedPosition, which snaps a pointer x to the nearest plotted point. All
 * inputs use a 1000 px plot, so the expected pixels can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/spectrum/drawing/SpectrumBars.h"
#include "engine/spectrum/drawing/SpectrumMarker.h"

namespace {

constexpr int kBarsWidth = 1000;

/// An octave vertex list: the left end point, one point per band centre, the right end point.
std::vector<QPointF> octaveList(const std::vector<double>& heights)
{
    std::vector<QPointF> points{{0, heights.front()}};
    for (size_t i = 0; i < heights.size(); ++i)
        points.emplace_back((double(i) + 0.5) * kBarsWidth / double(heights.size()), heights[i]);
    points.emplace_back(kBarsWidth, heights.back());
    return points;
}

struct BarWidthCase {
    size_t bands;
    bool sixthOctave;
    double gap;
};

class BarWidths : public testing::TestWithParam<BarWidthCase> {};

TEST_P(BarWidths, ShareTheWidthLessTheGapsAndSpanWholePixelsAroundTheCentres)
{
    const BarWidthCase& c = GetParam();
    const std::vector<QPointF> points = octaveList(std::vector<double>(c.bands, 100.0));
    SpectrumBarsLayout bars;
    bars.layOut(points, kBarsWidth, c.sixthOctave, -1, nullptr);

    EXPECT_EQ(bars.gap, c.gap);
    // The width left after the n - 1 gaps is shared equally. For 30 bands: (1000 - 29 * 4) / 30 ≈
    // 29.47.
    const double width = (kBarsWidth - double(c.bands - 1) * c.gap) / double(c.bands);
    EXPECT_DOUBLE_EQ(bars.width, width);
    ASSERT_EQ(bars.bars.size(), c.bands);
    for (size_t k = 0; k < c.bands; ++k) {
        const double x = points[k + 1].x();
        // Bars start at the first whole pixel at or right of centre - w/2, clamped at 0. They end
        // at the last whole pixel at or left of centre + w/2, clamped at the plot width.
        EXPECT_EQ(bars.bars[k].left, std::max(0, int(std::ceil(x - width / 2)))) << k;
        EXPECT_EQ(bars.bars[k].right, std::min(kBarsWidth, int(std::floor(x + width / 2)))) << k;
        EXPECT_EQ(bars.bars[k].top, 100.0);
    }
    // Neighbours never overlap and leave at least the gap less rounding between them.
    for (size_t k = 1; k < c.bands; ++k)
        EXPECT_GE(bars.bars[k].left - bars.bars[k - 1].right, int(c.gap) - 1);
}

INSTANTIATE_TEST_SUITE_P(OctaveModes, BarWidths,
                         testing::Values(BarWidthCase{10, false, 4}, BarWidthCase{30, false, 4},
                                         BarWidthCase{60, true, 2}));

TEST(SpectrumBars, FirstFullOctaveBarSpansItsHandComputedPixels)
{
    // w = (1000 - 9 * 4) / 10 = 96.4: the bar at x = 50 spans ceil(1.8) = 2 .. floor(98.2) = 98.
    SpectrumBarsLayout bars;
    bars.layOut(octaveList(std::vector<double>(10, 30.0)), kBarsWidth, false, -1, nullptr);
    EXPECT_EQ(bars.bars[0].left, 2);
    EXPECT_EQ(bars.bars[0].right, 98);
}

struct HighlightCase {
    const char* name;
    std::vector<double> heights;
    float marker;
    std::optional<size_t> expected;
};

class HighlightedBar : public testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightedBar, IsTheMarkedBarOrTheRightmostHighestInWholePixels)
{
    const HighlightCase& c = GetParam();
    const std::vector<QPointF> points = octaveList(c.heights);
    SpectrumBarsLayout bars;
    bars.layOut(points, kBarsWidth, false, c.marker, nullptr);
    EXPECT_EQ(bars.highlighted, c.expected);
}

// The centre of bar 3 of four bars: 3.5 * 1000 / 4 = 875.
const float kOnBar3 = float((3 + 0.5) * kBarsWidth / 4);

INSTANTIATE_TEST_SUITE_P(
    Cases, HighlightedBar,
    testing::Values(
        HighlightCase{"SameWholePixelHeightRightmostWins", {10.2, 50.7, 50.3, 20}, -1, 2},
        HighlightCase{"HighestBar", {10.2, 70.1, 50.3, 20}, -1, 1},
        HighlightCase{"MarkerOnABarWinsWhateverItsHeight", {10.2, 70.1, 50.3, 20}, kOnBar3, 3},
        HighlightCase{"MarkerBetweenBarsDoesNotCount", {10.2, 70.1, 50.3, 20}, kOnBar3 + 1, 1},
        HighlightCase{"WholePixelHeightsNeverExceedTheFirstBar", {30, 30, 30, 30}, -1, std::nullopt},
        HighlightCase{"AllBelowTheFirstBarsWholePixels", {40.5, 10, 20, 30}, -1, 0}),
    [](const testing::TestParamInfo<HighlightCase>& info) { return std::string(info.param.name); });

TEST(SpectrumBars, PlanksSitAtTheHeldMaximumOfTheSameBand)
{
    const std::vector<QPointF> points = octaveList({10, 20, 30});
    const std::vector<QPointF> held = octaveList({15, 25, 35});
    SpectrumBarsLayout bars;
    bars.layOut(points, kBarsWidth, false, -1, &held);
    ASSERT_EQ(bars.planks.size(), 3u);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(bars.planks[k], QLineF(bars.bars[k].left, held[k + 1].y(), bars.bars[k].right, held[k + 1].y()));
}

TEST(SpectrumBars, FewerThanThreePointsDrawNoBars)
{
    SpectrumBarsLayout bars;
    // Two points are only the end points with no band between them, so there is nothing to lay out
    // and no bar to highlight.
    bars.layOut({{0, 10}, {kBarsWidth, 10}}, kBarsWidth, false, -1, nullptr);
    EXPECT_TRUE(bars.bars.empty());
    EXPECT_FALSE(bars.highlighted);
}

// ---- marker snapping ----

struct SnapCase {
    const char* name;
    bool octave;
    float current;
    float x;
    float expected;
};

class MarkerSnapping : public testing::TestWithParam<SnapCase> {};

TEST_P(MarkerSnapping, MovesTheMarkerToTheNearestPoint)
{
    const SnapCase& c = GetParam();
    // Line: points at 0, 10, 20, 30. Octave: end points 0 and 300 around bars at 50, 150, 250.
    const std::vector<QPointF> line{{0, 1}, {10, 1}, {20, 1}, {30, 1}};
    const std::vector<QPointF> octave{{0, 1}, {50, 1}, {150, 1}, {250, 1}, {300, 1}};
    // The current position is passed in, but any case with enough points returns a new position
    // from x alone.
    EXPECT_EQ(SpectrumMarker::snappedPosition(c.octave ? octave : line, c.octave, c.current, c.x), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkerSnapping,
    testing::Values(SnapCase{"LeftOfThePlotHides", false, 10, -3, -1}, SnapCase{"AtTheLeftEdgeHides", false, 10, 0, -1},
                    SnapCase{"NearerLeftPoint", false, -1, 14, 10}, SnapCase{"NearerRightPoint", false, -1, 16, 20},
                    SnapCase{"HalfwayTakesTheRightPoint", false, -1, 15, 20},
                    SnapCase{"PastTheLastPointTakesIt", false, -1, 35, 30},
                    SnapCase{"ExactlyOnAPointTakesIt", false, 30, 10, 10},
                    SnapCase{"OctaveLeftOfTheFirstBarHides", true, 150, 40, -1},
                    SnapCase{"OctaveOnTheFirstBarHides", true, 150, 50, -1},
                    SnapCase{"OctaveNearerBar", true, -1, 99, 50}, SnapCase{"OctaveNearerNextBar", true, -1, 101, 150},
                    SnapCase{"OctavePastTheLastBarTakesIt", true, -1, 260, 250},
                    SnapCase{"OctaveOnTheRightEndTakesTheLastBar", true, -1, 300, 250}),
    [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST(MarkerSnapping, NeedsTwoPoints)
{
    // With fewer than two points the current position comes back unchanged, whether it is 7 or -1.
    EXPECT_EQ(SpectrumMarker::snappedPosition({{0, 1}}, false, 7, 20), 7);
    EXPECT_EQ(SpectrumMarker::snappedPosition({}, true, -1, 20), -1);
}

}  // namespace
