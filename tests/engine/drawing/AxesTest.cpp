/*
 * Unit tests for the spectrum display's scale geometry: the label rules in ScaleLabels, the
 * container axes that SpectrumAxesLayout builds, and the spectrogram's frequency scale from
 * SonogramScaleLayout. The layout tests build pure ScaleDrawing values from an Input and sort the
 * lines by colour and the labels by attribute, so no painting is involved. The widget tests drive
 * UISpectrumContainerView and UISpectrumSonogramScaleView instead, checking that the label count
 * follows a resize, that the view survives losing its container, and that the grabbed pixels
 * change with the scale type.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "engine/spectrum/Octave.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "spectrumview/UISpectrumContainerView.h"
#include "spectrumview/UISpectrumSonogramScaleView.h"
#include "engine/spectrum/axes/ScaleLabels.h"
#include "engine/spectrum/axes/SonogramScaleLayout.h"
#include "engine/spectrum/axes/SpectrumAxesLayout.h"

namespace {

// ---- label rules ----

struct StepCase {
    // The value span to label, the wanted label count and the step expected for them.
    double start, end;
    int count;
    double step;
};

class LabelStep : public testing::TestWithParam<StepCase> {};

TEST_P(LabelStep, RoundsToOneTwoOrFiveTimesAPowerOfTen)
{
    const StepCase& c = GetParam();
    // The raw step is the span divided by the count, rounded to 1, 2, 5 or 10 times a power of
    // ten: 22050 / 15 = 1470 gives 1000, and 90 / 10 = 9 gives 10.
    EXPECT_DOUBLE_EQ(ScaleLabels::getStepWithStart(c.start, c.end, c.count), c.step);
}

INSTANTIATE_TEST_SUITE_P(Examples, LabelStep,
                         testing::Values(StepCase{0, 22050, 15, 1000}, StepCase{-130, -10, 10, 10},
                                         StepCase{-130, -10, 5, 20},     // 24 -> 2 x 10
                                         StepCase{-130, -10, 20, 5},     // 6 -> 5 x 1
                                         StepCase{0, 22050, 10, 2000},   // 2205 -> 2 x 1000
                                         StepCase{0, 22050, 5, 5000},    // 4410 -> 5 x 1000
                                         StepCase{0, 100, 4, 20},        // 25 -> 2 x 10
                                         StepCase{0, 90, 10, 10},        // 9 -> 10 x 1
                                         StepCase{-130, -10, 2, 120}));  // fewer than 3: the whole span

struct CoefficientCase {
    int count;
    int coefficient;
};

class LogarithmicCoefficient : public testing::TestWithParam<CoefficientCase> {};

TEST_P(LogarithmicCoefficient, ThinsTheDecadesForFewLabels)
{
    // Going by these cases, counts of 12 or more give 1, 8 to 11 give 2, and 7 or fewer, including
    // 0, give 5.
    EXPECT_EQ(ScaleLabels::getMinLogCoeff(GetParam().count), GetParam().coefficient);
}

INSTANTIATE_TEST_SUITE_P(Counts, LogarithmicCoefficient,
                         testing::Values(CoefficientCase{20, 1}, CoefficientCase{12, 1}, CoefficientCase{11, 2},
                                         CoefficientCase{8, 2}, CoefficientCase{7, 5}, CoefficientCase{0, 5}));

TEST(ScaleLabels, FormatsWholeNumbersAndThousandsAsK)
{
    // 31.5 rounds to "32". 999.6 is below 1000, so it prints as the whole number "1000" rather
    // than "1k". 2500 prints as "2k".
    const std::vector<std::pair<float, QString>> cases{
        {1000, "1k"}, {20000, "20k"}, {31.5f, "32"}, {125, "125"}, {-120, "-120"}, {2500, "2k"}, {999.6f, "1000"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ScaleLabels::formatLabel(value), text) << value;
}

TEST(ScaleLabels, LogarithmicWalkPerLabelCount)
{
    // The walk runs over 1, 2 and 5 times each decade from 50 to 50000. The coefficient for the
    // count thins it: 15 labels keep all three, 10 labels keep 2 and 5, and 5 labels keep only the
    // 5s.
    EXPECT_EQ(ScaleLabels::logarithmicLabelFrequencies(15),
              (QList<double>{50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000}));
    EXPECT_EQ(ScaleLabels::logarithmicLabelFrequencies(10), (QList<double>{50, 200, 500, 2000, 5000, 20000, 50000}));
    EXPECT_EQ(ScaleLabels::logarithmicLabelFrequencies(5), (QList<double>{50, 500, 5000, 50000}));
}

TEST(ScaleLabels, LinearLabelsStartAtTheFirstStepFrom30Hz)
{
    // With 15 labels the step is 1000, so the first label is the first multiple of 1000 above 30
    // Hz. The flag caps the labels at 20000 when true and at 22000 when false.
    const QList<double> labels = ScaleLabels::linearLabelFrequencies(15, true);
    ASSERT_EQ(labels.size(), 20);
    EXPECT_EQ(labels.front(), 1000);
    EXPECT_EQ(labels.back(), 20000);
    EXPECT_EQ(ScaleLabels::linearLabelFrequencies(15, false).back(), 22000);
    // Two labels fall below three, so the step is the whole span and only the 30 Hz start remains.
    EXPECT_EQ(ScaleLabels::linearLabelFrequencies(2, false), (QList<double>{30}));
}

struct HeightCase {
    double height;
    int count;
};

class LevelLabelCount : public testing::TestWithParam<HeightCase> {};

TEST_P(LevelLabelCount, FollowsTheHeightInFives)
{
    // The count moves in steps of five with the height and is clamped to 5..20: 404 gives 10 but
    // 405 gives 15.
    EXPECT_EQ(SpectrumAxesLayout::verticalLabelsCountForHeight(GetParam().height), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Heights, LevelLabelCount,
                         testing::Values(HeightCase{270, 10}, HeightCase{404, 10}, HeightCase{405, 15},
                                         HeightCase{120, 5}, HeightCase{50, 5}, HeightCase{700, 20},
                                         HeightCase{2000, 20}));

// ---- the container's axes ----

SpectrumAxesLayout::Input axesInput(double width, double height, int scaleType)
{
    // Each line kind gets its own colour, so the tests can separate them with linesOf: gray for
    // the frame, darkGray for the vertical grid and darkGreen for the horizontal grid.
    SpectrumAxesLayout::Input in;
    in.size = QSizeF(width, height);
    in.frameHeight = height;
    in.scaleType = scaleType;
    in.verticalLabelsCount = SpectrumAxesLayout::verticalLabelsCountForHeight(height);
    in.axisColor = Qt::gray;
    in.subAxisColor = Qt::darkGray;
    in.subAxisColorHorizontal = Qt::darkGreen;
    in.horizontalFont = QFont(QStringLiteral("Sans"), 11);
    in.verticalFont = QFont(QStringLiteral("Sans"), 10);
    // The full-octave table is always loaded. The current table follows the scale type and falls
    // back to the full-octave one for the other modes.
    in.fullOctaveBands = Octave::parseOctavesResources(QStringLiteral("1"));
    const QString table = scaleType == SpectrumAnalysis::ThirdOctave   ? QStringLiteral("1_3")
                          : scaleType == SpectrumAnalysis::SixthOctave ? QStringLiteral("1_6")
                                                                       : QStringLiteral("1");
    in.currentBands = Octave::parseOctavesResources(table);
    return in;
}

QStringList labelTexts(const ScaleDrawing& drawing, ScaleLabel::Attributes attributes)
{
    QStringList texts;
    for (const ScaleLabel& label : drawing.labels) {
        if (label.attributes == attributes)
            texts.append(label.text);
    }
    return texts;
}

std::vector<ScaleLine> linesOf(const ScaleDrawing& drawing, const QColor& color)
{
    std::vector<ScaleLine> lines;
    std::copy_if(drawing.lines.begin(), drawing.lines.end(), std::back_inserter(lines),
                 [&](const ScaleLine& l) { return l.color == color; });
    return lines;
}

TEST(SpectrumAxes, LevelLabelsOfA270PointContainerSkipTheHalfHiddenEnds)
{
    // A height of 270 gives 10 level labels, so the step over -130..-10 is 10. The end labels -130
    // and -10 are dropped.
    const ScaleDrawing drawing = SpectrumAxesLayout::build(axesInput(600, 270, SpectrumAnalysis::Logarithmic));
    EXPECT_EQ(labelTexts(drawing, ScaleLabel::Attributes::Vertical),
              (QStringList{"-120", "-110", "-100", "-90", "-80", "-70", "-60", "-50", "-40", "-30", "-20"}));
    // -120 dB sits 10 of 120 dB above the plot's bottom edge (y = 250): y = round(270 - (250/12 + 20)).
    const QFontMetricsF metrics(QFont(QStringLiteral("Sans"), 10));
    const ScaleLabel& first = drawing.labels.front();
    // 10 * 250 / 120 ≈ 20.83 plus the 20 px bottom margin is 40.83, so y = round(229.17) = 229.
    EXPECT_EQ(first.rect.center().y(), std::round(270 - (250.0 / 12 + 20)));
    // Level labels end 6 px left of the plot's left edge at x = 38.
    EXPECT_DOUBLE_EQ(first.rect.right(), 38 - 6);
    EXPECT_DOUBLE_EQ(first.rect.width(), metrics.horizontalAdvance(QStringLiteral("-120")));
}

TEST(SpectrumAxes, HorizontalGridLiesEveryThirdOfAStepFromTheBottom)
{
    const ScaleDrawing drawing = SpectrumAxesLayout::build(axesInput(600, 270, SpectrumAnalysis::Logarithmic));
    const std::vector<ScaleLine> grid = linesOf(drawing, Qt::darkGreen);
    // 120 dB in steps of 10/3 dB makes 36 intervals, so 37 lines.
    ASSERT_EQ(grid.size(), 37u);  // -130, -126.67, ..., -10
    for (size_t i = 0; i < grid.size(); ++i) {
        const double level = -130 + double(i) * 10 / 3;
        // For i = 1, level -126.67 gives 3.33 * 250 / 120 + 20 ≈ 26.94, which rounds to 27, so y =
        // 243.
        const double y = 270 - std::round((level + 130) * 250 / 120 + 20);
        EXPECT_EQ(grid[i].line, QLineF(38, y, 600, y)) << i;
        EXPECT_EQ(grid[i].width, 0.5);
        EXPECT_FALSE(grid[i].antialiased);
    }
}

TEST(SpectrumAxes, ThirdOctaveModeLabelsTheTenOctavesOverThirtyGridLines)
{
    const ScaleDrawing drawing = SpectrumAxesLayout::build(axesInput(600, 300, SpectrumAnalysis::ThirdOctave));
    EXPECT_EQ(labelTexts(drawing, ScaleLabel::Attributes::Horizontal),
              (QStringList{"32", "63", "125", "250", "500", "1k", "2k", "4k", "8k", "16k"}));
    std::vector<ScaleLine> vertical;
    for (const ScaleLine& l : linesOf(drawing, Qt::darkGray)) {
        // Keeps the vertical lines that reach the top. The frame verticals are gray, so the colour
        // filter has already excluded them.
        if (l.line.dx() == 0 && l.line.y2() == 0)
            vertical.push_back(l);
    }
    ASSERT_EQ(vertical.size(), 30u);
    for (size_t i = 0; i < vertical.size(); ++i) {
        // The 560 px between x = 39 and x = 599 are split into 30 bands, with each line at a band
        // centre. For i = 0: 39 + 0.5 * 560 / 30 = 48.33, which rounds to 48.
        EXPECT_EQ(vertical[i].line.x1(), std::round(38 + 1 + (double(i) + 0.5) * (600 - 38 - 2) / 30)) << i;
        // Every third line, the last band of each octave, is drawn at width 1 with antialiasing.
        // The others are 0.5 px and aliased.
        EXPECT_EQ(vertical[i].antialiased, i % 3 == 2) << i;
        EXPECT_EQ(vertical[i].width, i % 3 == 2 ? 1.0 : 0.5) << i;
    }
}

TEST(SpectrumAxes, SixthOctaveGridIsAllThinLines)
{
    const ScaleDrawing drawing = SpectrumAxesLayout::build(axesInput(600, 300, SpectrumAnalysis::SixthOctave));
    int vertical = 0;
    for (const ScaleLine& l : linesOf(drawing, Qt::darkGray)) {
        if (l.line.dx() == 0 && l.line.y2() == 0) {
            ++vertical;
            EXPECT_EQ(l.width, 0.5);
            EXPECT_FALSE(l.antialiased);
        }
    }
    // Sixth-octave mode gives 60 bands, twice as many as third-octave mode.
    EXPECT_EQ(vertical, 60);
}

TEST(SpectrumAxes, LogarithmicLabelNearTheRightEdgeEndsAtIt)
{
    const double width = 400;
    const ScaleDrawing drawing = SpectrumAxesLayout::build(axesInput(width, 300, SpectrumAnalysis::Logarithmic));
    const auto label20k = std::find_if(drawing.labels.begin(), drawing.labels.end(),
                                       [](const ScaleLabel& l) { return l.text == QStringLiteral("20k"); });
    ASSERT_NE(label20k, drawing.labels.end());
    // A label whose centred rect would pass the right edge is shifted left so it ends exactly at
    // the width.
    EXPECT_DOUBLE_EQ(label20k->rect.right(), width);
    const auto label1k = std::find_if(drawing.labels.begin(), drawing.labels.end(),
                                      [](const ScaleLabel& l) { return l.text == QStringLiteral("1k"); });
    // Logarithmic x is log10(f / 30) scaled by the 362 px plot width (400 - 38) over the same
    // divisor the sonogram test uses, then offset by 38.
    const double x1k = std::round(std::log10(1000.0 / 30) * (width - 38) / 2.8662873390841943 + 38);
    EXPECT_DOUBLE_EQ(label1k->rect.center().x(), x1k);
    // Frequency labels sit 14 px above the bottom of the container.
    EXPECT_DOUBLE_EQ(label1k->rect.top(), 300 - 14);
}

TEST(SpectrumAxes, LinearModeLabelsEveryKilohertzUpTo20k)
{
    const ScaleDrawing drawing = SpectrumAxesLayout::build(axesInput(900, 300, SpectrumAnalysis::Linear));
    const QStringList texts = labelTexts(drawing, ScaleLabel::Attributes::Horizontal);
    ASSERT_EQ(texts.size(), 20);
    EXPECT_EQ(texts.front(), "1k");
    EXPECT_EQ(texts.back(), "20k");
}

TEST(SpectrumAxes, FrameSurroundsThePlot)
{
    SpectrumAxesLayout::Input in = axesInput(600, 300, SpectrumAnalysis::Logarithmic);
    const std::vector<ScaleLine> frame = linesOf(SpectrumAxesLayout::build(in), Qt::gray);
    ASSERT_EQ(frame.size(), 4u);
    // The horizontal frame lines run one pixel past the verticals at each end, from x = 37 to 601.
    // The bottom line lies at y = 280, leaving the 20 px strip for frequency labels.
    EXPECT_EQ(frame[0].line, QLineF(37, 280, 601, 280));
    EXPECT_EQ(frame[1].line, QLineF(37, 0, 601, 0));
    EXPECT_EQ(frame[2].line, QLineF(38, 280, 38, 0));
    EXPECT_EQ(frame[3].line, QLineF(600, 280, 600, 0));
    EXPECT_EQ(frame[0].width, 2);
}

TEST(SpectrumAxes, ContainerResetsItsLevelLabelCountWhenItDrawsTheAxes)
{
    UISpectrumContainerView container;
    container.resize(500, 700);
    // layOutScale recomputes the level label count from the current height: 700 gives 20 and 120
    // gives 5.
    container.layOutScale();
    EXPECT_EQ(container.verticalLabelsCount(), 20);
    container.resize(500, 120);
    container.layOutScale();
    EXPECT_EQ(container.verticalLabelsCount(), 5);
}

// ---- the spectrogram's frequency scale ----

TEST(SonogramScale, LogarithmicLabelsRunFrom30HzAtTheBottomTo20kHz)
{
    SonogramScaleLayout::Input in;
    in.height = 370;
    in.scaleType = SpectrumAnalysis::Logarithmic;
    in.labelsCount = 15;
    in.font = QFont(QStringLiteral("Sans"), 10);
    // The walk for 15 labels runs up to 50000, but only labels up to 20k are kept.
    const ScaleDrawing drawing = SonogramScaleLayout::build(in);
    QStringList texts;
    for (const ScaleLabel& l : drawing.labels)
        texts.append(l.text);
    EXPECT_EQ(texts, (QStringList{"50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"}));
    const double y1k = std::round(370 - 370 / 2.8662873390841943 * std::log10(1000.0 / 30));
    // The tick for 1k, the fifth label, runs from the scale's right edge at x = 38 leftwards to x
    // = 35.
    EXPECT_EQ(drawing.lines[4].line, QLineF(38, y1k, 35, y1k));
    EXPECT_EQ(drawing.labels[4].rect.right(), 38 - 6);
    EXPECT_GE(drawing.labels.back().rect.top(), 0);  // never above the view
}

TEST(SonogramScale, LinearLabelsFollowTheLabelStep)
{
    SonogramScaleLayout::Input in;
    in.height = 400;
    in.scaleType = SpectrumAnalysis::Linear;
    in.labelsCount = 10;
    const ScaleDrawing drawing = SonogramScaleLayout::build(in);
    // getStepWithStart(0, 22050, 10) gives 2000, so the labels run every 2 kHz from 2k to 20k, ten
    // in all.
    ASSERT_EQ(drawing.labels.size(), 10u);  // every 2 kHz from 2k to 20k
    EXPECT_EQ(drawing.labels.front().text, "2k");
    EXPECT_EQ(drawing.lines.front().line.y1(), std::round(400 - 2000 * 400 / 22020.0));
    EXPECT_EQ(drawing.labels.back().text, "20k");
}

TEST(SonogramScale, ViewDrawsNothingOnceItsContainerIsGone)
{
    auto* container = new UISpectrumContainerView;
    container->resize(600, 300);
    UISpectrumSonogramScaleView view(container);
    view.resize(600, 270);
    // The view builds its drawing from its container, so it has labels while the container exists.
    EXPECT_FALSE(view.scaleDrawing().labels.empty());
    delete container;
    // After the container is deleted the same call must return an empty drawing.
    EXPECT_TRUE(view.scaleDrawing().labels.empty());
}

}  // namespace

namespace {

TEST(SpectrumAxesPicture, RedrawsTheLabelsWhenTheScaleChanges)
{
    // The axes are kept as a picture between frames; a new scale must not show the old one.
    UISpectrumContainerView container;
    container.resize(600, 300);
    // The strip under the plot where the frequency labels are drawn: x from 38 to 600, y from 280
    // to 300.
    const QRect frequencyLabels(38, 300 - 20, 600 - 38, 20);
    const QImage logarithmic = container.grab(frequencyLabels).toImage();
    // Two grabs with nothing changed must match, so any difference after setScaleType comes from
    // the new scale.
    EXPECT_EQ(container.grab(frequencyLabels).toImage(), logarithmic);
    container.setScaleType(SpectrumAnalysis::FullOctave);
    EXPECT_NE(container.grab(frequencyLabels).toImage(), logarithmic);
}

}  // namespace
