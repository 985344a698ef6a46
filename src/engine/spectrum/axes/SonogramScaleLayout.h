#pragma once
#include <QFont>
#include <QColor>

#include "engine/spectrum/axes/ScaleDrawing.h"

// The frequency scale along the left edge of the spectrogram, in the scale view's points
// (y down, H its height): labels right-aligned 6 points left of x = 38 with a 3-point tick
// each. Logarithmic (scale type 1): the logarithmic walk from 30 Hz to 22050 Hz at
// y = round(H - H / log10(22050 / 30) * (log10 f - log10 30)), never placed above the top;
// otherwise every getStepWithStart(0, 22050, n) Hz from 30 Hz at y = round(H - f H / 22020),
// up to 20 kHz (22050 Hz for fewer than 3 labels).
// Any thread that may measure text (the main thread).
namespace SonogramScaleLayout {

struct Input {
    double height = 0;
    int scaleType = 1;
    int labelsCount = 10;  // the container's verticalLabelsCount
    QFont font;            // the container's vertical label font
    QColor tickColor;      // the container's subAxisColor
    double tickWidth = 1;  // the container's subAxisWidth
};

/// x of the ticks, points from the view's left edge (the container's left padding).
constexpr double kTickX = 38;

ScaleDrawing build(const Input& input);

}  // namespace SonogramScaleLayout
