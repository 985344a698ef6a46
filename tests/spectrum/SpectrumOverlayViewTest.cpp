/*
 * Tests SpectrumOverlayView on its own, without the analyser. The cases pick the NR or NC curve
 * for a rating and map frequency and level onto a 400 by 260 view. They also draw the whole curve
 * family, or a single curve above a maximum, and check the labels and the layer paths.
 */
#include <gtest/gtest.h>

#include "engine/ratings/NCCalculator.h"
#include "engine/ratings/NRCalculator.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "support/TestSupport.h"

namespace {

struct CurveCase {
    double rating;
    int nr;
    int nc;
};

class CurveForRating : public testing::TestWithParam<CurveCase> {};

TEST_P(CurveForRating, IsTheNextCurveAbove)
{
    // The chosen curve lies strictly above the rating: 40 gives NR 50 and NC 45. Ratings out of
    // range clamp, so -5 gives 10 and 15, and 120 gives 100 for both.
    EXPECT_EQ(SpectrumOverlayView::nrCurveForRating(GetParam().rating), GetParam().nr) << GetParam().rating;
    EXPECT_EQ(SpectrumOverlayView::ncCurveForRating(GetParam().rating), GetParam().nc) << GetParam().rating;
}

INSTANTIATE_TEST_SUITE_P(Ratings, CurveForRating,
                         testing::Values(CurveCase{37, 40, 40}, CurveCase{40, 50, 45}, CurveCase{14.9, 20, 15},
                                         CurveCase{120, 100, 100}, CurveCase{-5, 10, 15}, CurveCase{94.9, 100, 95}));

TEST(SpectrumOverlayView, MapsFrequencyAndLevelToTheView)
{
    SpectrumOverlayView view;
    view.resize(400, 260);
    view.setScaleType(0);
    // Scale type 0 is linear up to 22020 Hz: 8000 Hz lands at 400 * 8000 / 22020, about 145.3.
    EXPECT_NEAR(view.xForFrequency(8000), 400 * 8000 / 22020.0, 1e-9);
    EXPECT_NEAR(view.xForFrequency(62.5), 400 * 62.5 / 22020.0, 1e-9);
    view.setScaleType(1);
    // Scale type 1 puts 30 Hz at the left edge and 22050 Hz at the right edge.
    EXPECT_NEAR(view.xForFrequency(30), 0, 1e-9);
    EXPECT_NEAR(view.xForFrequency(22050), 400, 1e-9);
    EXPECT_NEAR(view.xForFrequency(8320), 341, 0.5);
    // Levels 0 to 130 run from the bottom (260) to the top (0), so 65 lands at 130.
    EXPECT_NEAR(view.yForNoisePressure(65), 130, 1e-9);
    EXPECT_NEAR(view.yForNoisePressure(0), 260, 1e-9);
    EXPECT_NEAR(view.yForNoisePressure(130), 0, 1e-9);
}

TEST(SpectrumOverlayView, DrawsTheWholeFamilyOnceKeepingClearOfTheLabelColumn)
{
    SpectrumOverlayView view;
    view.resize(400, 260);
    view.setScaleType(1);
    view.setPlotType(1);
    // Setting the same type again must still leave six layers, not a second set.
    view.setPlotType(1);
    EXPECT_FALSE(view.isHidden());
    ASSERT_EQ(view.plotLayers().size(), 6);
    EXPECT_EQ(view.labelTexts(), (QStringList{"NC-70", "NC-60", "NC-50", "NC-40", "NC-30", "NC-20"}));
    for (const ShapeLayer& layer : view.plotLayers()) {
        // Every curve runs from x = 0 to x = 340, leaving the last 60 of the 400 points free for
        // the labels.
        EXPECT_EQ(layer.path.first().x(), 0);
        for (const QPointF& point : layer.path)
            EXPECT_LE(point.x(), 340 + 1e-9);
        EXPECT_EQ(layer.path.last().x(), 340);
    }
    // NC-70 at 1 kHz (its fifth level) sits at the level's height.
    const QList<int> nc70 = NCCalculator::nc70();
    // The path index is one ahead of the level index: path point 5 carries level 4.
    EXPECT_NEAR(view.plotLayers().first().path.at(5).y(), view.yForNoisePressure(nc70.at(4)), 1e-9);

    view.setPlotType(2);
    EXPECT_EQ(view.labelTexts(), (QStringList{"NR-30", "NR-40", "NR-50", "NR-60", "NR-70", "NR-80", "NR-90"}));
    view.setPlotType(0);
    EXPECT_TRUE(view.isHidden());
}

TEST(SpectrumOverlayView, SingleCurveOverlayDrawsTheCurveAboveTheMaximum)
{
    SpectrumOverlayView view;
    view.resize(300, 100);
    view.setOverlayType(1);
    view.setPlotType(2);
    // With single-curve overlay type 1, setPlotType only shows the view; nothing is drawn until
    // drawGraphWithMin.
    EXPECT_TRUE(view.plotLayers().isEmpty()) << "the plot type only shows the view";
    // A maximum of 37 gets NR-40; for NC, 40 gets NC-45 because the curve must lie strictly above.
    view.drawGraphWithMin(20, 37);
    EXPECT_EQ(view.labelTexts(), QStringList{"NR-40"});
    ASSERT_EQ(view.plotLayers().size(), 1);
    const QList<int> nr40 = NRCalculator::nr40();
    EXPECT_NEAR(view.plotLayers().first().path.at(1).y(), view.yForNoisePressure(nr40.first()), 1e-9);
    view.setPlotType(1);
    view.drawGraphWithMin(20, 40);
    EXPECT_EQ(view.labelTexts(), QStringList{"NC-45"});
    EXPECT_EQ(view.plotLayers().size(), 1);
}

}  // namespace
