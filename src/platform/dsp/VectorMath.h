#pragma once
#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>

// Array arithmetic for the per-bin spectrum work, eight lanes at a time (GCC/Clang vector
// extensions: AVX2 or SSE on x86-64, NEON on ARM), with logarithm and exponential approximations
// accurate to a few units in the last place of a float (well below 0.001 dB).
//
// Non-finite inputs stay non-finite: a NaN gives NaN, +inf gives +inf. Any thread, including
// the audio thread: nothing allocates, locks or logs. Arrays may have any length.
namespace VectorMath {

/// out[i] = a[i] * b[i]
void multiply(const float* a, const float* b, float* out, size_t n);

/// out[i] = a[i] + b[i]
void add(const float* a, const float* b, float* out, size_t n);

/// sum[i] += incoming[i] - slot[i], then slot[i] = incoming[i]: moves a running sum on by one
/// frame, the incoming frame replacing the outgoing one in its slot. Answers whether every
/// incoming value was finite.
bool slide(float* sum, const float* incoming, float* slot, size_t n);

/// out[i] = in[i] * factor (in and out may be the same array)
void scale(const float* in, float factor, float* out, size_t n);

/// `count` consecutive values from index `first`.
struct Span {
    uint32_t first;
    uint32_t count;
};

/// out[s] = mean of the values in spans[s] (summed in eight lanes), 0 for an empty span.
void means(const float* values, const Span* spans, size_t spanCount, float* out);

/// out[s] = 10 * log10(sum over i in spans[s] of 10^(levels[i] / 10)) + offsetDb: the level in dB
/// of the summed power of levels in dB (a band's level from its bins' levels), with a constant
/// added; -inf for an empty span or a span of zero power. Summed in eight lanes.
void powerSumLevels(const float* levels, const Span* spans, size_t spanCount, float offsetDb, float* out);

/// out[i] = 10 * log10(|bins[i] * factor|^2 + floorPower): power in dB of scaled complex bins.
void powerDecibels(const std::complex<float>* bins, float factor, float floorPower, float* out, size_t n);

/// calibrated[i] = levels[i] + corrections[i] (dB), and for each of the four gain arrays g
/// the sum over i of 10^(calibrated[i] / 10) * g[i] (linear power).
std::array<float, 4> calibratedPowerSums(const float* levels, const float* corrections, float* calibrated,
                                         const std::array<const float*, 4>& gains, size_t n);

/// maxima[i] = max(maxima[i], values[i]) and minima[i] = min(minima[i], values[i]); a NaN value
/// leaves both unchanged.
void foldExtremes(const float* values, float* maxima, float* minima, size_t n);

/// Index of the first value strictly greater than `floor` and greater than every earlier value
/// (the first of equal maxima); none when no value exceeds `floor`. NaN values never win.
/// n below 2^31.
std::optional<size_t> indexOfFirstMaximum(const float* values, size_t n, float floor);

}  // namespace VectorMath
