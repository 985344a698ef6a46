/*
 * Tests how SpectrumVertexLists turns per-bin levels into points on a 1024 x 400 mapping, and
 * checks NaturalCubicSpline against hand-solved cases. The helpers first prepare x positions for
 * the mapping and value count, then build a list that keeps points a minimum pixel distance apart.
 * The tests cover thinning, end points on each scale type, empty input, spline sampling,
 * fill-strip pairing and spline fitting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/drawing/NaturalCubicSpline.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"
#include "engine/spectrum/drawing/SpectrumVertexLists.h"

namespace {

constexpr int kVertexWidth = 1024;
constexpr int kVertexHeight = 400;

SpectrumPixelMapping vertexMapping(int scaleType)
{
    return SpectrumPixelMapping(kVertexWidth, kVertexHeight, scaleType, AreaParams{-130, -10});
}

// x positions are prepared for exactly as many values as are passed afterwards, so plainList
// always calls prepareXPositions and vertexArrayFromData with the same count.
std::vector<double> xPositions(const SpectrumPixelMapping& map, size_t count)
{
    std::vector<double> xs;
    SpectrumVertexLists::prepareXPositions(map, count, xs);
    return xs;
}

// minDiff is the smallest gap in drawable pixels between kept points. The spline test passes 10 so
// that the result equals the spline's knots.
std::vector<QPointF> plainList(const SpectrumPixelMapping& map, const std::vector<float>& values, double minDiff = 2)
{
    std::vector<QPointF> out;
    SpectrumVertexLists::vertexArrayFromData(map, xPositions(map, values.size()), values.data(), values.size(), minDiff,
                                             out);
    return out;
}

double highestY(const std::vector<QPointF>& points)
{
    return std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y() < b.y(); })->y();
}

class PlainListSpacing : public testing::TestWithParam<size_t> {};

TEST_P(PlainListSpacing, KeepsPointsMoreThanTwoPixelsApartWhateverTheFftSize)
{
    const size_t bins = GetParam();
    const SpectrumPixelMapping map = vertexMapping(SpectrumAnalysis::Logarithmic);
    // Every bin has the same level, so only x spacing decides which points are kept.
    const std::vector<QPointF> points = plainList(map, std::vector<float>(bins, -60.0f));
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.front().x(), 0.0);
    EXPECT_DOUBLE_EQ(points.back().x(), map.xForIndex(bins - 1, bins, false));  // the last bin is always kept
    // The last pair is not checked because the last bin is kept even when it lies closer than 2
    // pixels to the point before it.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        EXPECT_GT(points[i].x() - points[i - 1].x(), 2.0) << "point " << i;
    // Gaps of more than 2 pixels across 1024 pixels allow at most 512 points, plus the first and
    // last.
    EXPECT_LE(points.size(), size_t(kVertexWidth / 2 + 2));
}

INSTANTIATE_TEST_SUITE_P(BinCounts, PlainListSpacing, testing::Values(128u, 256u, 1024u, 8192u));

TEST(VertexLists, HighestValueSurvivesThinningInTheNextKeptPoint)
{
    // At N = 16384 neighbouring high bins lie far closer than 2 pixels on a logarithmic axis,
    // so most are dropped; a one-bin spike must still show at its height.
    std::vector<float> values(8192, -100.0f);
    const size_t spike = 7001;
    values[spike] = -20.0f;
    const SpectrumPixelMapping map = vertexMapping(SpectrumAnalysis::Logarithmic);
    const std::vector<QPointF> points = plainList(map, values);
    EXPECT_DOUBLE_EQ(highestY(points), map.yForValue(-20.0f));
    const auto peak = std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y() < b.y(); });
    // A dropped spike's height moves to the next kept point, so the peak lies at or just right of
    // the spike's own x, less than about 2 pixels away.
    EXPECT_GE(peak->x(), map.xForIndex(spike, values.size(), false));
    EXPECT_LT(peak->x() - map.xForIndex(spike, values.size(), false), 2.1);
}

TEST(VertexLists, LinearListStartsWithTheFirstBinFrom30HzAtItsOwnLevel)
{
    std::vector<float> values(256, -100.0f);
    values[0] = -10.0f;  // DC: not drawn
    values[1] = -40.0f;  // 86 Hz: the first drawn bin
    const SpectrumPixelMapping map = vertexMapping(SpectrumAnalysis::Linear);
    const std::vector<QPointF> points = plainList(map, values);
    // The first point sits at x = 0 with bin 1's level of -40, not the DC bin's -10.
    EXPECT_EQ(points.front(), QPointF(0, map.yForValue(-40.0f)));
}

TEST(VertexLists, OctaveListHasEndPointsAtBothEdges)
{
    std::vector<float> bands(30);
    for (size_t i = 0; i < bands.size(); ++i)
        bands[i] = -100.0f + float(i);
    const SpectrumPixelMapping map = vertexMapping(SpectrumAnalysis::ThirdOctave);
    const std::vector<QPointF> points = plainList(map, bands);
    // The 30 bands get two extra points: one at x = 0 repeating the first band's level and one at
    // x = 1024 repeating the last band's level.
    ASSERT_EQ(points.size(), bands.size() + 2);
    EXPECT_EQ(points.front(), QPointF(0, map.yForValue(bands.front())));
    EXPECT_EQ(points.back(), QPointF(kVertexWidth, map.yForValue(bands.back())));
    for (size_t i = 0; i < bands.size(); ++i)
        EXPECT_EQ(points[i + 1], QPointF(map.xForIndex(i, 30, false), map.yForValue(bands[i])));
}

TEST(VertexLists, NoValuesGiveNoPoints)
{
    EXPECT_TRUE(plainList(vertexMapping(SpectrumAnalysis::FullOctave), {}).empty());
    EXPECT_TRUE(plainList(vertexMapping(SpectrumAnalysis::Linear), {}).empty());
}

TEST(VertexLists, SmoothedListSamplesEveryTwoPixelsAndEndsOnTheLastKnot)
{
    std::vector<float> values(512);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = -80.0f + 20.0f * float(std::sin(double(i) / 20));
    const SpectrumPixelMapping map = vertexMapping(SpectrumAnalysis::Linear);
    NaturalCubicSpline spline;
    std::vector<QPointF> knots, samples;
    SpectrumVertexLists::splineVertexArrayFromData(map, xPositions(map, values.size()), values.data(), values.size(),
                                                   spline, knots, samples);

    ASSERT_EQ(knots, plainList(map, values, 10));
    ASSERT_GE(samples.size(), 2u);
    for (size_t i = 0; i + 1 < samples.size(); ++i)
        EXPECT_EQ(samples[i].x(), 2.0 * double(i));
    EXPECT_EQ(samples.back(), knots.back());
    for (const QPointF& knot : knots) {
        // Only knots at even x coincide with a sample, and there the spline must pass through the
        // knot.
        if (std::fmod(knot.x(), 2.0) == 0)
            EXPECT_NEAR(samples[size_t(knot.x() / 2)].y(), knot.y(), 1e-9);
    }
}

TEST(VertexLists, FillStripPairsEachPointWithItsLowerPartner)
{
    const std::vector<QPointF> upper{{0, 10}, {5, 20}, {9, 15}};
    const std::vector<QPointF> lower{{0, 2}, {5, 3}};
    std::vector<QPointF> strip;
    SpectrumVertexLists::triangulateVertexArray(upper, &lower, strip);
    // Each upper point is paired with the lower point at the same index. (9, 15) has no lower
    // partner, so its pair uses y = 0. With a null lower list, every partner is at y = 0.
    EXPECT_EQ(strip, (std::vector<QPointF>{{0, 2}, {0, 10}, {5, 3}, {5, 20}, {9, 0}, {9, 15}}));
    SpectrumVertexLists::triangulateVertexArray(upper, nullptr, strip);
    EXPECT_EQ(strip, (std::vector<QPointF>{{0, 0}, {0, 10}, {5, 0}, {5, 20}, {9, 0}, {9, 15}}));
}

TEST(NaturalCubicSpline, MatchesTheHandSolvedThreePointSpline)
{
    // Through (0,0), (1,1), (2,0) with zero end curvature: M1 = -3, so
    // s(0.5) = 0.5 + (0.125 - 0.5) * -3 / 6 = 0.6875.
    NaturalCubicSpline spline;
    spline.fit({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_DOUBLE_EQ(spline.valueAt(0.5), 0.6875);
    // (1.5, 0.6875) mirrors (0.5, 0.6875) because the three points are symmetric about x = 1.
    EXPECT_DOUBLE_EQ(spline.valueAt(1.5), 0.6875);
    EXPECT_DOUBLE_EQ(spline.valueAt(1), 1);
}

TEST(NaturalCubicSpline, ReproducesAStraightLineAndSkipsPointsThatDoNotRise)
{
    NaturalCubicSpline spline;
    // (3, 100) and (2, 50) are skipped because their x does not exceed 3. That leaves (0, 1), (3,
    // 7) and (10, 21), which all lie on y = 1 + 2x, and a natural spline through collinear knots
    // is that line.
    spline.fit({{0, 1}, {3, 7}, {3, 100}, {2, 50}, {10, 21}});
    EXPECT_EQ(spline.knotCount(), 3u);
    for (double x = 0; x <= 10; x += 0.25)
        EXPECT_NEAR(spline.valueAt(x), 1 + 2 * x, 1e-12);
}

}  // namespace
