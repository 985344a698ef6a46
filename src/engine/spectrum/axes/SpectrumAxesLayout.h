#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QSizeF>

#include "engine/spectrum/AreaParams.h"
#include "engine/spectrum/Octave.h"
#include "engine/spectrum/axes/ScaleDrawing.h"

// The axes the spectrum container draws around the plot in the graph mode, in container points
// (y down; W x H the drawn size, P the left padding):
// - level labels right-aligned 6 points left of P, every getStepWithStart(minVal, maxVal, n) dB,
//   at y = round(H - ((E - minVal) (H - 20) / (maxVal - minVal) + 20)), each with a 3-point tick;
//   a label that would stick out above the view or into the bottom 20 points is left out;
// - frequency labels with their tops at H - 14 and ticks from H - 20 to H - 17: the logarithmic
//   walk (the last labels pulled left to end inside W), the ten full-octave centres in every
//   octave mode, or every linear step from 30 Hz;
// - the grid: horizontal lines every step / 3 dB (0.5 wide, not antialiased) and vertical
//   lines at every 1..9 x 10^k Hz (logarithmic), every band centre of the current table (each
//   third one stronger but in the one-sixth-octave mode), or every linear step / 3;
// - the frame: lines at y = H - 20 and y = 0, x = P and x = W.
// Any thread that may measure text (the main thread).
namespace SpectrumAxesLayout {

struct Input {
    QSizeF size;                // the drawn rectangle (the container's bounds)
    double frameHeight = 0;     // the container's height
    double leftPadding = 38;
    int scaleType = 1;
    AreaParams area;
    int verticalLabelsCount = 10;
    int horizontalLabelsCount = 15;
    QColor axisColor;
    double axisWidth = 2;
    QColor subAxisColor;
    double subAxisWidth = 1;
    QColor subAxisColorHorizontal;
    QFont horizontalFont;  // frequency labels
    QFont verticalFont;    // level labels
    QList<Octave> fullOctaveBands;  // table "1": the frequency labels of every octave mode
    QList<Octave> currentBands;     // the current table: the vertical grid of the octave modes
};

/// Points from the bottom of the container to the plot's bottom edge (room for the frequency
/// labels).
constexpr double kBottomMargin = 20;
/// Width of the horizontal grid lines, whatever the stored width.
constexpr double kHorizontalGridWidth = 0.5;

/// The level label count for a container `frameHeight` points tall:
/// 5 * trunc(trunc(frameHeight / 27) / 5), at least 5 and at most 20.
int verticalLabelsCountForHeight(double frameHeight);

ScaleDrawing build(const Input& input);

}  // namespace SpectrumAxesLayout
