#include "platform/dsp/VectorMath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

// Vectors of eight lanes. Every public function is built twice on x86-64, for AVX2 and for the
// baseline (where each eight-lane operation becomes two SSE operations), and the loader picks
// the clone the processor runs best. Eight-lane values never cross a call boundary (every helper
// is inlined), so the ABI note GCC gives for them does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VECTOR_MATH_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define VECTOR_MATH_CLONES
#endif

namespace {

using Floats = float __attribute__((vector_size(32)));
using Ints = int32_t __attribute__((vector_size(32)));
constexpr size_t kLanes = 8;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Every helper and block kernel below is forced inline: each is called from one hot loop, and
// a call per four values would cost more than the arithmetic.

[[gnu::always_inline]] inline Floats load(const float* p)
{
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void store(float* p, Floats v)
{
    std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline Floats splat(float x)
{
    return Floats{} + x;
}

/// Lane-wise mask ? a : b (vector casts between equal-sized types reinterpret the bits).
[[gnu::always_inline]] inline Floats select(Ints mask, Floats a, Floats b)
{
    return Floats(((Ints)a & mask) | ((Ints)b & ~mask));
}

/// The lanes that are NaN or +inf.
[[gnu::always_inline]] inline Ints isNanOrPlusInfinity(Floats x)
{
    return ~(x < splat(kInfinity));
}

/// Natural logarithm of positive normal floats: x = m 2^e with m in [sqrt(1/2), sqrt(2)), then
/// ln m = 2 atanh(t) = 2 (t + t^3/3 + t^5/5 + t^7/7) with t = (m - 1) / (m + 1), |t| < 0.172
/// (truncation error below 3e-8).
[[gnu::always_inline]] inline Floats logApprox(Floats x)
{
    const Ints bits = (Ints)x;
    Floats m = Floats((bits & 0x007fffff) | 0x3f800000);  // mantissa in [1, 2)
    Floats exponent = __builtin_convertvector((bits >> 23) - 127, Floats);
    const Ints large = m > splat(std::numbers::sqrt2_v<float>);
    m = select(large, m * 0.5f, m);
    exponent += select(large, splat(1.0f), splat(0.0f));

    const Floats t = (m - 1.0f) / (m + 1.0f);
    const Floats t2 = t * t;
    const Floats series = ((t2 * (1.0f / 7.0f) + (1.0f / 5.0f)) * t2 + (1.0f / 3.0f)) * t2 + 1.0f;
    // ln 2 in two parts, so that exponent * ln 2 keeps its precision.
    const Floats result = (t + t) * series + exponent * -2.12194440e-4f + exponent * 0.693359375f;
    return select(isNanOrPlusInfinity(x), x, result);
}

/// e^x (the Cephes single-precision polynomial); underflows to 0, overflows to +inf.
[[gnu::always_inline]] inline Floats expApprox(Floats x)
{
    constexpr float kMax = 88.3762626647949f;
    constexpr float kMin = -87.3365447504f;
    const Ints overflow = x > splat(kMax);
    const Ints underflow = x < splat(kMin);
    const Ints nan = x != x;
    Floats v = select(overflow | underflow | nan, splat(0.0f), x);

    // v = n ln2 + r with n = floor(v / ln2 + 1/2), ln2 split in two parts for precision.
    const Floats fx = v * std::numbers::log2e_v<float> + 0.5f;
    Ints n = __builtin_convertvector(fx, Ints);  // truncates toward zero
    Floats nf = __builtin_convertvector(n, Floats);
    const Ints roundedUp = nf > fx;
    n += roundedUp;  // a true lane is -1: floor instead of truncation
    nf = __builtin_convertvector(n, Floats);
    v = v - nf * 0.693359375f - nf * -2.12194440e-4f;

    const Floats z = v * v;
    Floats y = splat(1.9875691500e-4f);
    y = y * v + 1.3981999507e-3f;
    y = y * v + 8.3334519073e-3f;
    y = y * v + 4.1665795894e-2f;
    y = y * v + 1.6666665459e-1f;
    y = y * v + 5.0000001201e-1f;
    y = y * z + v + 1.0f;
    const Floats powerOfTwo = Floats((n + 127) << 23);
    Floats result = y * powerOfTwo;
    result = select(overflow, splat(kInfinity), result);
    result = select(underflow, splat(0.0f), result);
    return select(nan, x, result);
}

/// Runs `kernel` over whole blocks of kLanes values, then once over the rest.
template <typename Kernel>
[[gnu::always_inline]] inline void forEachBlock(size_t n, Kernel kernel)
{
    size_t i = 0;
    for (; i + kLanes <= n; i += kLanes)
        kernel(i, kLanes);
    if (i < n)
        kernel(i, n - i);
}

/// Loads `count` (<= kLanes) values, the missing lanes set to `padding`.
[[gnu::always_inline]] inline Floats loadLanes(const float* p, size_t count, float padding = 0.0f)
{
    if (count == kLanes)
        return load(p);
    float lanes[kLanes];
    std::fill_n(lanes, kLanes, padding);
    std::copy_n(p, count, lanes);
    return load(lanes);
}

[[gnu::always_inline]] inline void storeLanes(float* p, Floats v, size_t count)
{
    if (count == kLanes) {
        store(p, v);
        return;
    }
    float lanes[kLanes];
    store(lanes, v);
    std::copy_n(lanes, count, p);
}

[[gnu::always_inline]] inline float horizontalSum(Floats v)
{
    float total = 0.0f;
    for (size_t lane = 0; lane < kLanes; ++lane)
        total += v[lane];
    return total;
}

}  // namespace

namespace VectorMath {

VECTOR_MATH_CLONES
void multiply(const float* a, const float* b, float* out, size_t n)
{
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        storeLanes(out + i, loadLanes(a + i, count) * loadLanes(b + i, count), count);
    });
}

VECTOR_MATH_CLONES
void add(const float* a, const float* b, float* out, size_t n)
{
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        storeLanes(out + i, loadLanes(a + i, count) + loadLanes(b + i, count), count);
    });
}

VECTOR_MATH_CLONES
void slide(float* sum, const float* incoming, const float* outgoing, size_t n)
{
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        storeLanes(sum + i, loadLanes(sum + i, count) + (loadLanes(incoming + i, count) - loadLanes(outgoing + i, count)), count);
    });
}

VECTOR_MATH_CLONES
void scale(const float* in, float factor, float* out, size_t n)
{
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        storeLanes(out + i, loadLanes(in + i, count) * factor, count);
    });
}

VECTOR_MATH_CLONES
float sum(const float* values, size_t n)
{
    Floats total = splat(0.0f);
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) { total += loadLanes(values + i, count); });
    return horizontalSum(total);
}

VECTOR_MATH_CLONES
void powerDecibels(const std::complex<float>* bins, float factor, float floorPower, float* out, size_t n)
{
    constexpr float kDecibelsPerNeper = float(10.0 / std::numbers::ln10);
    const float* interleaved = reinterpret_cast<const float*>(bins);
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        const Floats first = loadLanes(interleaved + 2 * i, std::min(2 * count, kLanes)) * factor;
        const Floats second = 2 * count > kLanes ? loadLanes(interleaved + 2 * i + kLanes, 2 * count - kLanes) * factor
                                                 : splat(0.0f);
        const Floats squaresFirst = first * first;
        const Floats squaresSecond = second * second;
        const Floats power = __builtin_shufflevector(squaresFirst, squaresSecond, 0, 2, 4, 6, 8, 10, 12, 14)
            + __builtin_shufflevector(squaresFirst, squaresSecond, 1, 3, 5, 7, 9, 11, 13, 15);
        storeLanes(out + i, logApprox(power + floorPower) * kDecibelsPerNeper, count);
    });
}

VECTOR_MATH_CLONES
std::array<float, 4> weightedPowerSums(const float* decibels, const std::array<const float*, 4>& gains, size_t n)
{
    constexpr float kNepersPerDecibelOfPower = float(std::numbers::ln10 / 10.0);
    const auto [gainsA, gainsB, gainsC, gainsD] = gains;
    Floats totalA = splat(0.0f), totalB = splat(0.0f), totalC = splat(0.0f), totalD = splat(0.0f);
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        const Floats power = expApprox(loadLanes(decibels + i, count) * kNepersPerDecibelOfPower);
        totalA += power * loadLanes(gainsA + i, count);
        totalB += power * loadLanes(gainsB + i, count);
        totalC += power * loadLanes(gainsC + i, count);
        totalD += power * loadLanes(gainsD + i, count);
    });
    return {horizontalSum(totalA), horizontalSum(totalB), horizontalSum(totalC), horizontalSum(totalD)};
}

VECTOR_MATH_CLONES
void foldExtremes(const float* values, float* maxima, float* minima, size_t n)
{
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        const Floats v = loadLanes(values + i, count);
        const Floats high = loadLanes(maxima + i, count);
        const Floats low = loadLanes(minima + i, count);
        storeLanes(maxima + i, select(v > high, v, high), count);
        storeLanes(minima + i, select(v < low, v, low), count);
    });
}

VECTOR_MATH_CLONES
std::optional<size_t> indexOfFirstMaximum(const float* values, size_t n, float floor)
{
    // Per lane: the greatest value so far and the index where it first appeared.
    Floats best = splat(floor);
    Ints bestIndex = Ints{} - 1;
    Ints index = Ints{0, 1, 2, 3, 4, 5, 6, 7};
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        const Floats v = loadLanes(values + i, count, floor);
        const Ints better = v > best;
        best = select(better, v, best);
        bestIndex = (better & index) | (~better & bestIndex);
        index += int32_t(kLanes);
    });
    std::optional<size_t> first;
    float greatest = floor;
    for (size_t lane = 0; lane < kLanes; ++lane) {
        if (bestIndex[lane] < 0)
            continue;
        const size_t laneIndex = size_t(bestIndex[lane]);
        if (best[lane] > greatest || (best[lane] == greatest && first && laneIndex < *first)) {
            greatest = best[lane];
            first = laneIndex;
        }
    }
    return first;
}

}  // namespace VectorMath
