#pragma once
#include <cstddef>

#include "engine/spectrum/AreaParams.h"

// Where spectrum values land on the plot, and which frequency or value index lies under a pixel.
//
// Coordinates are pixels of the plot's drawable (backingWidth x backingHeight), origin at the
// bottom left, x to the right, y upward. A list of L values (FFT bins or bands) is spread over
// the width according to the scale type:
//   linear       x = (f - 30 Hz) * W / 22020 Hz
//   logarithmic  x = (log10 f - log10 30) * W / log10(22050 / 30)
//   octave modes x = (i + 0.5) * W / L
// with f = i * 22050 / L. In the linear and logarithmic modes values below 30 Hz are not drawn,
// and the first drawn value is placed as if it were at 30 Hz, so it always sits at x = 0.
// Levels map linearly: y = (v - minVal) * H / (maxVal - minVal).
//
// A plain value; any thread.
class SpectrumPixelMapping {
public:
    static constexpr double kNyquistHz = 22050.0;
    static constexpr double kLowestDrawnHz = 30.0;
    static constexpr double kLinearSpanHz = kNyquistHz - kLowestDrawnHz;  // 22020 Hz
    static constexpr double kLog10LowestDrawnHz = 1.4771212547196624;      // log10(30)
    static constexpr double kLogSpanDecades = 2.8662873390841943;          // log10(22050 / 30)

    SpectrumPixelMapping(int backingWidth, int backingHeight, int scaleType, AreaParams area);

    int backingWidth() const { return width_; }
    int backingHeight() const { return height_; }
    int scaleType() const { return scaleType_; }
    /// Full, one-third or one-sixth octave bands (scale types 2, 3, 4).
    static bool isOctaveScale(int scaleType);
    bool isOctaveMode() const { return isOctaveScale(scaleType_); }

    /// Pixel height of a level in dB.
    double yForValue(float value) const;
    /// Whether value `index` of `count` is drawn: octave modes all; otherwise from 30 Hz up.
    bool isDrawn(size_t index, size_t count) const;
    /// Pixel x of value `index` of `count`; `isFirst` marks the first drawn value (placed at 30 Hz).
    double xForIndex(size_t index, size_t count, bool isFirst) const;

    /// Pixels per Hz (linear), per decade (logarithmic) or per whole width (octave modes).
    double getScale() const;
    /// Frequency in Hz under pixel x; in the octave modes a fractional value index of `count`.
    double getFreqForX(double x, size_t count) const;
    /// Index of the value under pixel x among `count` values, clamped to 0 .. count - 1
    /// (0 when there are none).
    size_t getIndexForX(double x, size_t count) const;

private:
    int width_;
    int height_;
    int scaleType_;
    AreaParams area_;
};
