#pragma once
// Pink-ish noise for tests and benchmarks that need a broadband signal shaped like real sound.
#include <random>
#include <vector>

namespace TestSupport {

/// `frames` samples of pink-ish noise (white noise through Paul Kellet's economy filter: about
/// -3 dB per octave from 20 Hz up, peaks near 0.25), from a fixed seed.
inline std::vector<float> pinkNoise(size_t frames, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    std::vector<float> samples(frames);
    float b0 = 0, b1 = 0, b2 = 0;
    for (float& sample : samples) {
        const float w = white(generator);
        b0 = 0.99765f * b0 + w * 0.0990460f;
        b1 = 0.96300f * b1 + w * 0.2965164f;
        b2 = 0.57000f * b2 + w * 1.0526913f;
        sample = 0.05f * (b0 + b1 + b2 + w * 0.1848f);
    }
    return samples;
}

}  // namespace TestSupport
