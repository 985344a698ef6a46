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

/// Frequency in Hz from the typical spacing of the rising zero crossings of samples [begin, end),
/// each placed between its two samples: a stretch of silence in a recording taken through the
/// audio server (a server that fell behind fills it in) lengthens one spacing and leaves the
/// others, so it does not lower the figure as it lowers a count of crossings.
inline double crossingSpacingFrequency(const std::vector<float>& samples, size_t begin, size_t end, double sampleRate)
{
    std::vector<double> spacings;
    double previous = -1.0;
    for (size_t i = begin + 1; i < std::min(end, samples.size()); ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            const double at = double(i - 1) + double(samples[i - 1]) / double(samples[i - 1] - samples[i]);
            if (previous >= 0.0)
                spacings.push_back(at - previous);
            previous = at;
        }
    }
    if (spacings.size() < 2)
        return 0.0;
    std::vector<double> sorted = spacings;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    double sum = 0.0;
    int counted = 0;
    for (double spacing : spacings) {
        if (spacing > 0.5 * median && spacing < 1.5 * median) {
            sum += spacing;
            ++counted;
        }
    }
    return counted * sampleRate / sum;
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
