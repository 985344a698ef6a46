/*
 * Lays out the graph mode's axes as a ScaleDrawing. A Builder made for one call precomputes the
 * frequency scale, level step, points per dB and frequency step. build() then appends level
 * labels, frequency labels, horizontal grid, vertical grid and frame, in that drawing order. The
 * two level parts run only when maxVal is above minVal. Builder keeps a reference to the Input, so
 * it lives only within build(const Input&).
 */
#include "engine/spectrum/axes/SpectrumAxesLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/axes/ScaleLabels.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"

namespace SpectrumAxesLayout {

namespace {

constexpr double kLabelGap = 6;         // between a level label and the plot's left edge
constexpr double kLevelTickLength = 3;
constexpr double kFrequencyLabelTop = 14;   // from the bottom
constexpr double kFrequencyTickTop = 17;    // from the bottom; ticks reach down from the plot
constexpr double kLabelHeightPerLevelLabel = 27;

double roundPoint(double value)
{
    return std::round(value);  // halves away from zero
}

QSizeF textSize(const QFontMetricsF& metrics, const QString& text)
{
    return {metrics.horizontalAdvance(text), metrics.height()};
}

class Builder {
public:
    explicit Builder(const Input& in)
        : in_(in)
        , width_(in.size.width())
        , height_(in.size.height())
        , padding_(in.leftPadding)
        , logarithmic_(in.scaleType == SpectrumAnalysis::Logarithmic)
        , frequencyScale_((width_ - padding_)
                          / (logarithmic_ ? SpectrumPixelMapping::kLogSpanDecades : SpectrumPixelMapping::kLinearSpanHz))
        , levelStep_(ScaleLabels::getStepWithStart(in.area.minVal, in.area.maxVal, in.verticalLabelsCount))
        , pixelsPerDb_((height_ - kBottomMargin) / double(in.area.maxVal - in.area.minVal))
        , frequencyStep_(ScaleLabels::getStepWithStart(0, ScaleLabels::kNyquistHz, in.horizontalLabelsCount))
    {
    }

    ScaleDrawing build()
    {
        if (in_.area.maxVal > in_.area.minVal)
            addLevelLabels();
        addFrequencyLabels();
        if (in_.area.maxVal > in_.area.minVal)
            addHorizontalGrid();
        addVerticalGrid();
        addFrame();
        // The Builder is finished after this, so its drawing is moved out rather than copied.
        return std::move(drawing_);
    }

private:
    /// y (down) of a height measured upward from the container's bottom.
    double fromBottom(double up) const { return height_ - up; }

    double logarithmicX(double frequency) const
    {
        // With a width of 400 and padding 38 there are about 126.3 points per decade, so 1000 Hz
        // lands at round(1.523 * 126.3 + 38) = 230.
        return roundPoint((std::log10(frequency) - SpectrumPixelMapping::kLog10LowestDrawnHz) * frequencyScale_ + padding_);
    }

    void addLine(QLineF line, const QColor& color, double width, bool antialiased)
    {
        drawing_.lines.push_back({line, color, width, antialiased});
    }

    void addLevelLabels()
    {
        const QFontMetricsF metrics(in_.verticalFont);
        const double minimum = in_.area.minVal;
        // For -130 .. -10 with 10 labels the step is 10, so labels run -130, -120, ... -10. With a
        // height of 320, -130 sits at y = round(320 - 20) = 300.
        const double first = in_.verticalLabelsCount > 2 ? ScaleLabels::firstMultipleAtOrAbove(minimum, levelStep_) : minimum;
        for (double level : ScaleLabels::steps(first, levelStep_, in_.area.maxVal)) {
            const double y = roundPoint(height_ - (pixelsPerDb_ * (level - minimum) + kBottomMargin));
            const QString text = ScaleLabels::formatLabel(float(level));
            const QSizeF size = textSize(metrics, text);
            const QRectF rect(padding_ - size.width() - kLabelGap, y - size.height() / 2, size.width(), size.height());
            // The test uses frameHeight rather than the drawn height. A skipped label also loses
            // its tick.
            if (rect.top() < 0 || rect.bottom() > in_.frameHeight - kBottomMargin)
                continue;
            drawing_.labels.push_back({text, rect, ScaleLabel::Attributes::Vertical});
            addLine(QLineF(padding_, y, padding_ - kLevelTickLength, y), in_.subAxisColor, in_.subAxisWidth, true);
        }
    }

    void addFrequencyLabel(double frequency, double x, const QFontMetricsF& metrics, bool keepInside)
    {
        const QString text = ScaleLabels::formatLabel(float(frequency));
        const QSizeF size = textSize(metrics, text);
        // Only labels flagged keepInside are shifted, and only when their right half would pass
        // the right edge; the shift puts that edge exactly at W.
        if (keepInside && x + size.width() / 2 > width_)
            x = width_ - size.width() / 2;
        // The box is centred on x, and its top is 14 points above the bottom.
        drawing_.labels.push_back({text, QRectF(x - size.width() / 2, fromBottom(kFrequencyLabelTop), size.width(), size.height()),
                                   ScaleLabel::Attributes::Horizontal});
        addLine(QLineF(x, fromBottom(kBottomMargin), x, fromBottom(kFrequencyTickTop)), in_.subAxisColor, in_.subAxisWidth,
                true);
    }

    void addFrequencyLabels()
    {
        const QFontMetricsF metrics(in_.horizontalFont);
        if (logarithmic_) {
            for (double f : ScaleLabels::logarithmicLabelFrequencies(in_.horizontalLabelsCount))
                addFrequencyLabel(f, logarithmicX(f), metrics, f < ScaleLabels::kNyquistHz);
        } else if (SpectrumPixelMapping::isOctaveScale(in_.scaleType)) {
            // Labels always come from the full-octave table, spread evenly over the plot width.
            // Ten bands over 400 - 38 points are 36.2 wide each, so the first centre is round(38 +
            // 18.1) = 56.
            const double count = double(in_.fullOctaveBands.size());
            for (qsizetype i = 0; i < in_.fullOctaveBands.size(); ++i) {
                const double x = roundPoint(padding_ + (double(i) + 0.5) * (width_ - padding_) / count);
                addFrequencyLabel(in_.fullOctaveBands[i].midFreq, x, metrics, false);
            }
        } else {
            // The 20 kHz cut depends on the level label count, while the steps follow the
            // frequency label count.
            const bool stopAt20kHz = in_.verticalLabelsCount > 2;
            for (double f : ScaleLabels::linearLabelFrequencies(in_.horizontalLabelsCount, stopAt20kHz))
                addFrequencyLabel(f, roundPoint(f * frequencyScale_ + padding_), metrics, false);
        }
    }

    void addHorizontalGrid()
    {
        const double minimum = in_.area.minVal;
        // Three grid lines per label step: a 10 dB step over -130 .. -10 gives 37 lines, 10/3 dB
        // apart, and the tolerance in steps keeps -10 itself.
        const double step = levelStep_ / 3;
        const double first = in_.verticalLabelsCount <= 2 ? minimum : ScaleLabels::firstMultipleAtOrAbove(minimum, step);
        for (double level : ScaleLabels::steps(first, step, in_.area.maxVal)) {
            const double y = fromBottom(roundPoint((level - minimum) * pixelsPerDb_ + kBottomMargin));
            // These lines always use kHorizontalGridWidth and are not antialiased, so they stay
            // thin and crisp.
            addLine(QLineF(padding_, y, width_, y), in_.subAxisColorHorizontal, kHorizontalGridWidth, false);
        }
    }

    void addVerticalLine(double x, double width, bool antialiased)
    {
        addLine(QLineF(x, fromBottom(kBottomMargin), x, 0), in_.subAxisColor, width, antialiased);
    }

    void addVerticalGrid()
    {
        if (logarithmic_) {
            // 1 to 9 times each decade within 30 .. 22050 Hz: 30-90, 100-900, 1000-9000, 10000 and
            // 20000, 27 lines in all.
            for (double decade = 1; decade <= ScaleLabels::kNyquistHz; decade *= 10) {
                for (int digit = 1; digit <= 9; ++digit) {
                    const double f = digit * decade;
                    if (f >= ScaleLabels::kLowestLabelHz && f <= ScaleLabels::kNyquistHz)
                        addVerticalLine(logarithmicX(f), in_.subAxisWidth, true);
                }
            }
        } else if (SpectrumPixelMapping::isOctaveScale(in_.scaleType)) {
            const double count = double(in_.currentBands.size());
            const bool sixth = in_.scaleType == SpectrumAnalysis::SixthOctave;
            for (qsizetype i = 0; i < in_.currentBands.size(); ++i) {
                // Unlike the labels, the grid uses the current table and is inset by half the axis
                // width on both sides. Band centres of the two tables may therefore not line up.
                const double x = roundPoint(padding_ + in_.axisWidth / 2
                                            + (double(i) + 0.5) * (width_ - padding_ - in_.axisWidth) / count);
                // Bands 2, 5, 8 ... are drawn at full width and antialiased; the others are drawn
                // at half width and not antialiased. In the one-sixth-octave mode every line is
                // thin.
                const bool strong = i % 3 == 2 && !sixth;
                addVerticalLine(x, strong ? in_.subAxisWidth : in_.subAxisWidth / 2, strong);
            }
        } else {
            // With 15 labels the step is 1000 Hz, so grid lines fall every 333.33 Hz starting at
            // 333.33 Hz.
            const double step = frequencyStep_ / 3;
            const double first = in_.horizontalLabelsCount < 3 ? ScaleLabels::kLowestLabelHz
                                                               : ScaleLabels::firstMultipleAtOrAbove(ScaleLabels::kLowestLabelHz, step);
            for (double f : ScaleLabels::steps(first, step, ScaleLabels::kNyquistHz))
                addVerticalLine(roundPoint(f * frequencyScale_ + padding_), in_.subAxisWidth, true);
        }
    }

    void addFrame()
    {
        // The top and bottom edges reach half an axis width past both vertical edges so that the
        // corners close.
        const double left = padding_ - roundPoint(in_.axisWidth / 2);
        const double right = roundPoint(width_ + in_.axisWidth / 2);
        const double bottom = fromBottom(kBottomMargin);
        addLine(QLineF(left, bottom, right, bottom), in_.axisColor, in_.axisWidth, true);
        addLine(QLineF(left, 0, right, 0), in_.axisColor, in_.axisWidth, true);
        addLine(QLineF(padding_, bottom, padding_, 0), in_.axisColor, in_.axisWidth, true);
        addLine(QLineF(width_, bottom, width_, 0), in_.axisColor, in_.axisWidth, true);
    }

    const Input& in_;
    const double width_;
    const double height_;
    const double padding_;
    const bool logarithmic_;
    const double frequencyScale_;  // points per Hz (linear) or per decade (logarithmic)
    const double levelStep_;
    const double pixelsPerDb_;
    const double frequencyStep_;
    ScaleDrawing drawing_;
};

}  // namespace

int verticalLabelsCountForHeight(double frameHeight)
{
    // 300 points: trunc(300 / 27) = 11, then trunc(11 / 5) = 2, giving 10. 100 points gives 0,
    // clamped up to 5; 700 points gives 25, clamped down to 20.
    const int count = 5 * int(std::trunc(std::trunc(frameHeight / kLabelHeightPerLevelLabel) / 5));
    return std::clamp(count, 5, 20);
}

ScaleDrawing build(const Input& input)
{
    return Builder(input).build();
}

}  // namespace SpectrumAxesLayout
