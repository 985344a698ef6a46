#pragma once
#include <cstdint>
#include <vector>

#include "engine/fft/SpectrumAverager.h"
#include "platform/dsp/RealFFT.h"

// The windowed FFT of one frame size, its conversion to power decibels and the 15-frame
// average. Owned by the BufferManager. Main thread (construction plans the FFT).
class FFTHelper {
public:
    /// Power added to every bin before the dB conversion, so silence reads about -128 dB.
    static constexpr float kPowerFloor = 1.5849e-13f;

    /// N: a supported frame size (MathParams::isSupportedFrameSize).
    explicit FFTHelper(uint32_t frameLength);

    /// Window value for sample n of N (d = N - 1), computed in double precision:
    /// 1 Hann 0.5(1 - cos(2 pi n/d)); 2 Hamming 0.54 - 0.46 cos(2 pi n/d); 4 sine sin(pi n/d);
    /// 5 shifted sinc sin(x)/x with x = pi n/d - 1; 6 Blackman-Harris
    /// 0.35875 - 0.48829 cos(2 pi n/d) + 0.14128 cos(4 pi n/d) - 0.01168 cos(6 pi n/d);
    /// any other type 1 (rectangular). Any thread.
    static double windowValue(uint32_t n, uint32_t frameLength, int32_t window);
    /// The window's power gain, the mean of its squared values over the N samples: the factor
    /// by which windowing lowers the summed power of every bin (1 for the rectangular window).
    /// Any thread.
    static double windowPowerGain(uint32_t frameLength, int32_t window);

    /// Windows the N `samples` (left unchanged) with `window`, transforms them, writes
    ///     frame[k] = 10 * log10(|X[k] / N|^2 + kPowerFloor),  k = 0 .. N/2 - 1  [dB, ref 1]
    /// (bin 0 is DC alone, the Nyquist term is dropped), adds the frame to the average and
    /// writes the average of the stored frames to `out` (N/2 values).
    void computeFFT(const float* samples, float* out, int32_t window);

    uint32_t frameLength() const { return uint32_t(fft_.size()); }
    const SpectrumAverager& averager() const { return averager_; }

private:
    void prepareWindow(int32_t window);

    RealFFT fft_;
    SpectrumAverager averager_;
    std::vector<float> windowTable_;  // the current window's values, as floats
    int32_t windowType_ = -1;         // the type windowTable_ holds; none yet
    std::vector<float> frame_;        // N/2 dB values of the newest frame
};
