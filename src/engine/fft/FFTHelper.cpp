/*
 * Turns one window of samples into averaged power levels. A table of window weights is rebuilt
 * only when the window type changes, the samples are weighted into the FFT's input, and the first
 * N/2 bins become decibels above a floor. Each frame then enters the averager before the mean is
 * written out.
 */
#include "engine/fft/FFTHelper.h"

#include <cmath>
#include <numbers>

#include "engine/fft/MathParams.h"
#include "platform/dsp/VectorMath.h"

FFTHelper::FFTHelper(uint32_t frameLength)
    : fft_(frameLength)
    , averager_(frameLength / 2)
    , windowTable_(frameLength, 1.0f)
    , frame_(frameLength / 2, 0.0f)
{
}

// Dividing by N − 1 makes the window symmetric: n = 0 and n = N − 1 give phases 0 and 2π, so Hann
// weights both ends 0.
double FFTHelper::windowValue(uint32_t n, uint32_t frameLength, int32_t window)
{
    constexpr double pi = std::numbers::pi;
    const double d = double(frameLength) - 1.0;
    const double phase = 2.0 * pi * n / d;
    switch (window) {
    case MathParams::Hann:
        return 0.5 * (1.0 - std::cos(phase));
    case MathParams::Hamming:
        return 0.54 - 0.46 * std::cos(phase);
    case MathParams::Sine:
        return std::sin(pi * n / d);
    case MathParams::ShiftedSinc: {
        const double x = pi * n / d - 1.0;
        return x == 0.0 ? 1.0 : std::sin(x) / x;
    }
    case MathParams::BlackmanHarris:
        return 0.35875 - 0.48829 * std::cos(phase) + 0.14128 * std::cos(2.0 * phase)
            - 0.01168 * std::cos(3.0 * phase);
    default:
        return 1.0;
    }
}

// The mean squared weight, e.g. 1.0 for the rectangle and about 0.375 for Hann over large N; an
// empty frame gives 1.0.
double FFTHelper::windowPowerGain(uint32_t frameLength, int32_t window)
{
    double sumOfSquares = 0;
    for (uint32_t n = 0; n < frameLength; ++n) {
        const double w = windowValue(n, frameLength, window);
        sumOfSquares += w * w;
    }
    return frameLength > 0 ? sumOfSquares / frameLength : 1.0;
}

void FFTHelper::prepareWindow(int32_t window)
{
    switch (window) {
    case MathParams::Hann:
    case MathParams::Hamming:
    case MathParams::Sine:
    case MathParams::ShiftedSinc:
    case MathParams::BlackmanHarris:
        break;
    default:
        // Mapping every unknown type to Rectangle lets them share one cached table, so switching
        // between such values rebuilds nothing.
        window = MathParams::Rectangle;  // every other type is the rectangular window
    }
    if (window == windowType_)
        return;
    const uint32_t n = frameLength();
    for (uint32_t i = 0; i < n; ++i)
        windowTable_[i] = float(windowValue(i, n, window));
    windowType_ = window;
}

void FFTHelper::computeFFT(const float* samples, float* out, int32_t window)
{
    prepareWindow(window);
    const uint32_t n = frameLength();
    VectorMath::multiply(samples, windowTable_.data(), fft_.input(), n);
    fft_.execute();
    // Bin k of the unnormalised transform divided by N is the DFT coefficient; bin 0 of a real
    // input is real (DC alone), and the Nyquist bin N/2 is not part of the frame.
    VectorMath::powerDecibels(fft_.output(), 1.0f / float(n), kPowerFloor, frame_.data(), n / 2);
    // The averager keeps its past frames itself, so every call, whatever its window type, adds one
    // frame to the mean.
    averager_.addFrame(frame_.data());
    averager_.average(out);
}
