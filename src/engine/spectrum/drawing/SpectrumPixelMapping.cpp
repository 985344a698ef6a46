/*
 * Converts between spectrum data and drawable pixels: levels to heights, value indices to x
 * positions for each scale type, and a pixel x back to a frequency or a clamped value index. It
 * holds only the size, scale type and level range it was built with, so a caller builds a new one
 * when any of these changes.
 */
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/spectrum/SpectrumAnalysis.h"

SpectrumPixelMapping::SpectrumPixelMapping(int backingWidth, int backingHeight, int scaleType, AreaParams area)
    : width_(backingWidth), height_(backingHeight), scaleType_(scaleType), area_(area)
{
}

bool SpectrumPixelMapping::isOctaveScale(int scaleType)
{
    return scaleType == SpectrumAnalysis::FullOctave || scaleType == SpectrumAnalysis::ThirdOctave
           || scaleType == SpectrumAnalysis::SixthOctave;
}

double SpectrumPixelMapping::yForValue(float value) const
{
    // Example: a range of -100 to 0 dB on 200 pixels puts -50 dB at y = 100.
    return double(value - area_.minVal) * height_ / double(area_.maxVal - area_.minVal);
}

bool SpectrumPixelMapping::isDrawn(size_t index, size_t count) const
{
    // Example: with 1024 values, index 1 is about 21.5 Hz and is skipped, while index 2 is about
    // 43.1 Hz and is drawn.
    return isOctaveMode() || double(index) * kNyquistHz / double(count) >= kLowestDrawnHz;
}

double SpectrumPixelMapping::xForIndex(size_t index, size_t count, bool isFirst) const
{
    // Example: 10 bands on 1000 pixels put band 0 at x = 50, the middle of its share.
    if (isOctaveMode())
        return (double(index) + 0.5) * width_ / double(count);
    const double frequency = isFirst ? kLowestDrawnHz : double(index) * kNyquistHz / double(count);
    if (scaleType_ == SpectrumAnalysis::Linear)
        return (frequency - kLowestDrawnHz) * width_ / kLinearSpanHz;
    // Index 0 would need log10 of 0 Hz.
    if (index == 0)
        return 0;
    return (std::log10(frequency) - kLog10LowestDrawnHz) * width_ / kLogSpanDecades;
}

double SpectrumPixelMapping::getScale() const
{
    if (scaleType_ == SpectrumAnalysis::Linear)
        return width_ / kLinearSpanHz;
    if (scaleType_ == SpectrumAnalysis::Logarithmic)
        return width_ / kLogSpanDecades;
    return width_;
}

double SpectrumPixelMapping::getFreqForX(double x, size_t count) const
{
    const double u = x / getScale();
    if (scaleType_ == SpectrumAnalysis::Logarithmic)
        return std::pow(10.0, u + kLog10LowestDrawnHz);
    if (scaleType_ == SpectrumAnalysis::Linear)
        return u + kLowestDrawnHz;
    // In the octave modes the scale is the whole width, so x / width is a fraction of the plot and
    // times count gives a fractional band index.
    return u * double(count);
}

size_t SpectrumPixelMapping::getIndexForX(double x, size_t count) const
{
    if (count == 0)
        return 0;
    const double position = isOctaveMode() ? getFreqForX(x, count) : double(count) / kNyquistHz * getFreqForX(x, count);
    const double lastIndex = double(count - 1);
    if (!(position > 0))  // negative, or not a number for a zero-width plot
        return 0;
    // Example: 10 bands on 1000 pixels with x = 250 give 2.5, which truncates to band 2; positions
    // past the end are clamped to count - 1.
    return size_t(std::min(std::trunc(position), lastIndex));
}
