/*
 * Builds the spectrogram's left frequency scale as a ScaleDrawing. It takes the label frequencies
 * from ScaleLabels and maps each one to a y measured up from the view's bottom. For each frequency
 * it adds a right-aligned label box sized by the input font's metrics and a short tick.
 */
#include "engine/spectrum/axes/SonogramScaleLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/axes/ScaleLabels.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"

namespace SonogramScaleLayout {

namespace {
constexpr double kSonogramLabelGap = 6;
constexpr double kTickLength = 3;
}  // namespace

ScaleDrawing build(const Input& in)
{
    ScaleDrawing drawing;
    const double height = in.height;
    const bool logarithmic = in.scaleType == SpectrumAnalysis::Logarithmic;
    // Points per decade (logarithmic) or per Hz (linear). A 300-point-high logarithmic scale gets
    // about 104.7 points per decade, so 1000 Hz lands at round(300 - 104.7 * 1.523) = 141.
    const double pointsPerUnit
        = height / (logarithmic ? SpectrumPixelMapping::kLogSpanDecades : SpectrumPixelMapping::kLinearSpanHz);
    const QFontMetricsF metrics(in.font);

    const auto addLabel = [&](double frequency, double y, bool keepBelowTop) {
        const QString text = ScaleLabels::formatLabel(float(frequency));
        const double width = metrics.horizontalAdvance(text);
        const double textHeight = metrics.height();
        // Only logarithmic labels are clamped to stay at or below the top edge; a linear label
        // near the top may start above 0.
        const double top = keepBelowTop ? std::max(0.0, y - textHeight / 2) : y - textHeight / 2;
        // The box ends 6 points left of the tick and is centred vertically on y.
        drawing.labels.push_back({text, QRectF(kTickX - width - kSonogramLabelGap, top, width, textHeight),
                                  ScaleLabel::Attributes::Vertical});
        // The tick runs from x = 38 leftward by 3 points, at the label's y.
        drawing.lines.push_back({QLineF(kTickX, y, kTickX - kTickLength, y), in.tickColor, in.tickWidth, true});
    };

    if (logarithmic) {
        for (double f : ScaleLabels::logarithmicLabelFrequencies(in.labelsCount)) {
            // The logarithmic walk may yield 50 kHz, which has no place on this scale.
            if (f > ScaleLabels::kNyquistHz)
                continue;
            const double offset = pointsPerUnit * (std::log10(f) - SpectrumPixelMapping::kLog10LowestDrawnHz);
            addLabel(f, std::round(height - offset), true);
        }
    } else {
        for (double f : ScaleLabels::linearLabelFrequencies(in.labelsCount, in.labelsCount > 2))
            addLabel(f, std::round(height - f * pointsPerUnit), false);
    }
    return drawing;
}

}  // namespace SonogramScaleLayout
