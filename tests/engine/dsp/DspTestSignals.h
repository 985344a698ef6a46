#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/fft/BufferManager.h"

// Synthetic signals and helpers shared by the DSP tests.
namespace DspTestSignals {

constexpr double kSampleRate = 44100.0;

/// Frequency of FFT bin `k` for window length `n` (44100 Hz sampling).
inline double binFrequency(int k, uint32_t n)
{
    return k * kSampleRate / n;
}

/// `frames` samples of a * sin(2 pi f t), starting at sample `start`.
inline std::vector<float> sine(double amplitude, double frequencyHz, size_t frames, size_t start = 0)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = float(amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * double(start + i) / kSampleRate));
    return samples;
}

/// Appends `samples` to the manager in slices of at most `sliceFrames`, as the audio thread does.
inline void append(BufferManager& manager, const std::vector<float>& samples, size_t sliceFrames = 220)
{
    for (size_t at = 0; at < samples.size(); at += sliceFrames) {
        const size_t n = std::min(sliceFrames, samples.size() - at);
        manager.CopyAudioDataToFFTInputBuffer(samples.data() + at, uint32_t(n));
    }
}

}  // namespace DspTestSignals
