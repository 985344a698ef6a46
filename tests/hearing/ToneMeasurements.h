#pragma once
// Measurements of rendered tones: frequency from zero crossings, peak level.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ToneMeasurements {

/// Frequency in Hz from the rising zero crossings of samples [begin, end).
inline double zeroCrossingFrequency(const std::vector<float>& samples, size_t begin, size_t end, double sampleRate)
{
    size_t first = 0;
    size_t last = 0;
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return (crossings - 1) * sampleRate / double(last - first);
}

inline float peak(const std::vector<float>& samples, size_t begin, size_t end)
{
    float value = 0.0f;
    for (size_t i = begin; i < std::min(end, samples.size()); ++i)
        value = std::max(value, std::abs(samples[i]));
    return value;
}

inline double dB(double linear) { return 20.0 * std::log10(linear); }

}  // namespace ToneMeasurements
