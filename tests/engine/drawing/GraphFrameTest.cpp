/*
 * Builds SpectrumGraphFrame objects from a fixed set of three small curves, then checks which
 * drawing layers appear, which style colours and widths they take, and where the peak marker,
 * touch marker and highlighted bar land. The input helper fills a 400 by 200 backing with main,
 * maximum and minimum curves. These are held in file-level vectors that the input points to, so
 * they outlive every frame built from them. layers() turns a built frame into a space-separated
 * list of the layers present, in drawing order, which the parameterized cases compare as whole
 * strings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/drawing/SpectrumGraphFrame.h"

namespace {

// Marker lines span the full height (200), and the peak marker's horizontal line spans the full
// width (400).
constexpr int kFrameWidth = 400;
constexpr int kFrameHeight = 200;

// The main curve peaks at 120 twice, at x 100 and x 300, which the peak marker test uses to check
// which one wins. At every x the maximum lies above the main curve and the minimum below it.
const std::vector<QPointF> kMain{{0, 50}, {100, 120}, {200, 80}, {300, 120}, {400, 40}};
const std::vector<QPointF> kMaxes{{0, 90}, {100, 150}, {200, 140}, {300, 150}, {400, 70}};
const std::vector<QPointF> kMins{{0, 10}, {100, 30}, {200, 20}, {300, 40}, {400, 5}};

// The ready flag sets isMaxReady; without it the held curves are not drawn even when the holds are
// on.
SpectrumGraphFrame::Input input(int scaleType, int graphType, bool fill, bool holdMax, bool holdMin, bool ready)
{
    SpectrumGraphFrame::Input in;
    in.backingWidth = kFrameWidth;
    in.backingHeight = kFrameHeight;
    in.scaleType = scaleType;
    in.graphType = graphType;
    in.needFill = fill;
    in.holdMaximum = holdMax;
    in.holdMinimum = holdMin;
    in.isMaxReady = ready;
    // Only addresses are stored, and the frame's line layers keep a points pointer, which layers()
    // tests against nullptr.
    in.mainData = &kMain;
    in.maxesData = &kMaxes;
    in.minsData = &kMins;
    return in;
}

/// Which layers a frame draws, in drawing order.
std::string layers(const SpectrumGraphFrame& f)
{
    // add() puts a space before every name except the first, giving strings like "mainFill
    // mainLine".
    std::string s;
    const auto add = [&](bool present, const char* name) {
        if (present)
            s += s.empty() ? name : std::string(" ") + name;
    };
    // The order of these checks fixes the order of names, which has to match the drawing order
    // spelled out in the expected strings.
    add(!f.holdBandFill.strip.empty(), "band");
    add(!f.maximumFill.strip.empty(), "maxFill");
    add(f.maximumLine.points != nullptr, "maxLine");
    add(!f.minimumFill.strip.empty(), "minFill");
    add(f.minimumLine.points != nullptr, "minLine");
    add(!f.bars.layout.bars.empty(), "bars");
    add(!f.bars.layout.planks.empty(), "planks");
    add(!f.mainFill.strip.empty(), "mainFill");
    add(f.mainLine.points != nullptr, "mainLine");
    return s;
}

struct LayerCase {
    const char* name;
    int scaleType;
    int graphType;
    bool fill, holdMax, holdMin, ready;
    const char* expected;
};

class FrameLayers : public testing::TestWithParam<LayerCase> {};

TEST_P(FrameLayers, FollowTheFillHoldAndGraphSettings)
{
    const LayerCase& c = GetParam();
    SpectrumGraphFrame frame;
    // A default style has no peak marker colour, so these cases never add a peak marker.
    frame.build(input(c.scaleType, c.graphType, c.fill, c.holdMax, c.holdMin, c.ready), SpectrumStyle{});
    EXPECT_EQ(layers(frame), c.expected);
}

constexpr int kLog = SpectrumAnalysis::Logarithmic;
constexpr int kThird = SpectrumAnalysis::ThirdOctave;

// These cases pin that both holds together replace the separate fills and the main fill with one
// band between them. A minimum hold alone drops the main fill. Planks appear only on bars with a
// held maximum.
INSTANTIATE_TEST_SUITE_P(
    Settings, FrameLayers,
    testing::Values(LayerCase{"PlainLine", kLog, 0, false, false, false, true, "mainLine"},
                    LayerCase{"FilledLine", kLog, 0, true, false, false, true, "mainFill mainLine"},
                    LayerCase{"FilledLineWithMaximum", kLog, 0, true, true, false, true, "maxFill maxLine mainFill mainLine"},
                    LayerCase{"FilledLineWithMinimumFillsNothingButTheMinimum", kLog, 0, true, false, true, true,
                              "minFill minLine mainLine"},
                    LayerCase{"BothHoldsFillTheBandBetweenThem", kLog, 0, true, true, true, true,
                              "band maxLine minLine mainLine"},
                    LayerCase{"HoldsNotReadyDrawNoCurves", kLog, 0, false, true, true, false, "mainLine"},
                    LayerCase{"BarsWithHeldMaximumGetPlanks", kThird, 1, true, true, false, true, "bars planks"},
                    LayerCase{"BarsWithoutHoldHaveNoPlanks", kThird, 1, true, false, true, true, "bars"},
                    LayerCase{"LineInAnOctaveMode", kThird, 0, false, true, false, true, "maxLine mainLine"}),
    [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.name); });

TEST(GraphFrame, FillsAndLinesTakeTheirStyleColoursAndWidths)
{
    SpectrumStyle style;
    style.mainChartColor = Qt::white;
    style.mainChartWidth = 3;
    style.mainFillColor = Qt::red;
    style.supportChartColor = Qt::gray;
    style.supportChartWidth = 1;
    style.supportFillColor = QColor(255, 255, 255, 51);
    SpectrumGraphFrame frame;
    frame.build(input(kLog, 0, true, true, false, true), style);
    EXPECT_EQ(frame.mainLine.color, QColor(Qt::white));
    EXPECT_EQ(frame.mainLine.width, 3);
    EXPECT_EQ(frame.mainFill.color, QColor(Qt::red));
    EXPECT_EQ(frame.maximumLine.color, QColor(Qt::gray));
    EXPECT_EQ(frame.maximumLine.width, 1);
    EXPECT_EQ(frame.maximumFill.color, QColor(255, 255, 255, 51));
    // The strip has two entries for each main point, 10 in all, pairing each point with a lower
    // one.
    EXPECT_EQ(frame.mainFill.strip.size(), 2 * kMain.size());
    EXPECT_EQ(frame.mainFill.strip[3], kMain[1]);  // upper point of the second pair
}

TEST(GraphFrame, PeakMarkerCrossesTheFirstHighestPoint)
{
    SpectrumStyle style;
    style.peakMarkerColor = Qt::red;
    style.peakMarkerWidth = 1;
    SpectrumGraphFrame::Input in = input(kLog, 0, false, false, false, true);
    in.needPeakMarker = true;
    SpectrumGraphFrame frame;
    frame.build(in, style);
    ASSERT_EQ(frame.peakMarker.lines.size(), 2u);
    EXPECT_EQ(frame.peakMarker.lines[0], QLineF(100, 0, 100, kFrameHeight));  // x = 100 beats the equal x = 300
    // The horizontal line runs across the whole width at the peak's level of 120.
    EXPECT_EQ(frame.peakMarker.lines[1], QLineF(0, 120, kFrameWidth, 120));
}

TEST(GraphFrame, NoPeakMarkerOnBarsOrWithoutItsColour)
{
    SpectrumStyle coloured;
    coloured.peakMarkerColor = Qt::red;
    // Bars in third-octave mode get no peak marker even with a colour set. The second build below
    // uses a default style, which has no peak colour.
    SpectrumGraphFrame::Input bars = input(kThird, 1, false, false, false, true);
    bars.needPeakMarker = true;
    SpectrumGraphFrame frame;
    frame.build(bars, coloured);
    EXPECT_TRUE(frame.peakMarker.lines.empty());

    SpectrumGraphFrame::Input line = input(kLog, 0, false, false, false, true);
    line.needPeakMarker = true;
    // The same frame is rebuilt, so build() replaces the previous content rather than adding to
    // it.
    frame.build(line, SpectrumStyle{});
    EXPECT_TRUE(frame.peakMarker.lines.empty());
}

TEST(GraphFrame, TouchMarkerIsAVerticalLineWhileShown)
{
    SpectrumGraphFrame frame;
    SpectrumGraphFrame::Input in = input(kLog, 0, false, false, false, true);
    in.markerPosition = 200;
    frame.build(in, SpectrumStyle{});
    ASSERT_EQ(frame.touchMarker.lines.size(), 1u);
    EXPECT_EQ(frame.touchMarker.lines[0], QLineF(200, 0, 200, kFrameHeight));
    EXPECT_EQ(frame.touchMarker.color, SpectrumStyle{}.markerColor);

    // A marker position of -1 means hidden, and it leaves no touch marker line.
    in.markerPosition = -1;
    frame.build(in, SpectrumStyle{});
    EXPECT_TRUE(frame.touchMarker.lines.empty());
}

TEST(GraphFrame, BarsUnderTheMarkerAreHighlighted)
{
    // Uneven bar positions on a 300-pixel backing. The marker at 250 must make bar index 2 the
    // highlighted one.
    const std::vector<QPointF> bands{{0, 50}, {50, 50}, {150, 120}, {250, 60}, {300, 60}};
    SpectrumGraphFrame::Input in = input(SpectrumAnalysis::FullOctave, 1, false, false, false, true);
    in.backingWidth = 300;
    in.mainData = &bands;
    in.markerPosition = 250;
    SpectrumGraphFrame frame;
    frame.build(in, SpectrumStyle{});
    EXPECT_TRUE(frame.isBarsType());
    EXPECT_EQ(frame.bars.layout.highlighted, 2u);
    EXPECT_EQ(frame.bars.maxBarColor, SpectrumStyle{}.maxBarColor);
}

}  // namespace
