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
// Sanitizer builds keep one clone: an instrumented clone resolver would run before the
// sanitizer's runtime is ready.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__) \
    && !defined(__SANITIZE_ADDRESS__)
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

/// Lane-wise a > b ? a : b, so a NaN in `a` keeps `b` (one max instruction on x86).
[[gnu::always_inline]] inline Floats greater(Floats a, Floats b)
{
    return a > b ? a : b;
}

/// Lane-wise a < b ? a : b, so a NaN in `a` keeps `b`.
[[gnu::always_inline]] inline Floats lesser(Floats a, Floats b)
{
    return a < b ? a : b;
}

/// The lanes that are NaN or +inf.
[[gnu::always_inline]] inline Ints isNanOrPlusInfinity(Floats x)
{
    return ~(x < splat(kInfinity));
}

/// The lanes that are NaN or +-inf.
[[gnu::always_inline]] inline Ints isNanOrInfinity(Floats x)
{
    const Floats magnitude = Floats((Ints)x & 0x7fffffff);
    return ~(magnitude < splat(kInfinity));
}

/// Whether any lane of a comparison mask is set: the lanes are folded onto lane 0 in registers.
[[gnu::always_inline]] inline bool anyLane(Ints mask)
{
    mask |= __builtin_shufflevector(mask, mask, 4, 5, 6, 7, 0, 1, 2, 3);
    mask |= __builtin_shufflevector(mask, mask, 2, 3, 0, 1, 6, 7, 4, 5);
    mask |= __builtin_shufflevector(mask, mask, 1, 0, 3, 2, 5, 4, 7, 6);
    return mask[0] != 0;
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

/// 10^(x / 10), the linear power of a level x in dB: 2^t with t = x log2(10) / 10 split into
/// n = round(t) and r = t - n in [-1/2, 1/2], 2^r from its Taylor series to the sixth power
/// (relative error below 2e-7). Underflows to 0; overflows and +inf give +inf; NaN stays NaN.
[[gnu::always_inline]] inline Floats powerFromDecibels(Floats x)
{
    constexpr float kLog2Of10Over10 = float(std::numbers::ln10 / std::numbers::ln2 / 10.0);
    constexpr float kMax = 127.0f, kMin = -126.0f;  // 2^t stays a normal float
    const Floats t = x * kLog2Of10Over10;
    const Ints overflow = t > splat(kMax);
    const Ints underflow = t < splat(kMin);
    const Ints nan = t != t;
    const Floats clamped = select(overflow | underflow | nan, splat(0.0f), t);

    Ints n = __builtin_convertvector(clamped + select(clamped < splat(0.0f), splat(-0.5f), splat(0.5f)), Ints);
    const Floats r = clamped - __builtin_convertvector(n, Floats);
    constexpr float ln2 = std::numbers::ln2_v<float>;
    Floats p = splat(ln2 * ln2 * ln2 * ln2 * ln2 * ln2 / 720.0f);
    p = p * r + ln2 * ln2 * ln2 * ln2 * ln2 / 120.0f;
    p = p * r + ln2 * ln2 * ln2 * ln2 / 24.0f;
    p = p * r + ln2 * ln2 * ln2 / 6.0f;
    p = p * r + ln2 * ln2 / 2.0f;
    p = p * r + ln2;
    p = p * r + 1.0f;
    Floats result = p * Floats((n + 127) << 23);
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

/// The lane-wise sum of transform(block) over the `count` values from `values`. Most bands are a
/// few bins wide: the last block is filled lane by lane, its missing lanes with `padding` (which
/// `transform` must map to nothing), without the round trip through memory of loadLanes().
template <typename Transform>
[[gnu::always_inline]] inline Floats spanTotal(const float* values, size_t count, float padding, Transform transform)
{
    Floats total = splat(0.0f);
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes)
        total += transform(load(values + i));
    if (i < count) {
        Floats rest = splat(padding);
        for (size_t lane = 0; i + lane < count; ++lane)
            rest[lane] = values[i + lane];
        total += transform(rest);
    }
    return total;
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
bool slide(float* sum, const float* incoming, float* slot, size_t n)
{
    Ints nonFinite = Ints{};
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        const Floats in = loadLanes(incoming + i, count);
        nonFinite |= isNanOrInfinity(in);
        storeLanes(sum + i, loadLanes(sum + i, count) + (in - loadLanes(slot + i, count)), count);
        storeLanes(slot + i, in, count);
    });
    return !anyLane(nonFinite);
}

VECTOR_MATH_CLONES
void scale(const float* in, float factor, float* out, size_t n)
{
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        storeLanes(out + i, loadLanes(in + i, count) * factor, count);
    });
}

VECTOR_MATH_CLONES
void means(const float* values, const Span* spans, size_t spanCount, float* out)
{
    for (size_t s = 0; s < spanCount; ++s) {
        const auto [first, count] = spans[s];
        const Floats total = spanTotal(values + first, count, 0.0f, [](Floats v) __attribute__((always_inline)) { return v; });
        out[s] = count == 0 ? 0.0f : horizontalSum(total) / float(count);
    }
}

VECTOR_MATH_CLONES
void powerSumLevels(const float* levels, const Span* spans, size_t spanCount, float offsetDb, float* out)
{
    // First the linear power of every span into `out`, then all of them to dB, eight at a time.
    for (size_t s = 0; s < spanCount; ++s) {
        const auto [first, count] = spans[s];
        // The missing lanes of the last block are at -inf dB: no power.
        out[s] = horizontalSum(spanTotal(levels + first, count, -kInfinity,
                                         [](Floats v) __attribute__((always_inline)) { return powerFromDecibels(v); }));
    }
    constexpr float kDecibelsPerNeper = float(10.0 / std::numbers::ln10);
    forEachBlock(spanCount, [&](size_t s, size_t count) __attribute__((always_inline)) {
        const Floats power = loadLanes(out + s, count);
        // Each bin's power is 0 or a normal float (powerFromDecibels underflows to 0), so the
        // logarithm sees normal sums; no power at all reads -inf.
        const Floats level = logApprox(power) * kDecibelsPerNeper;
        storeLanes(out + s, select(power == 0.0f, splat(-kInfinity), level) + offsetDb, count);
    });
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
std::array<float, 4> calibratedPowerSums(const float* levels, const float* corrections, float* calibrated,
                                         const std::array<const float*, 4>& gains, size_t n)
{
    const auto [gainsA, gainsB, gainsC, gainsD] = gains;
    Floats totalA = splat(0.0f), totalB = splat(0.0f), totalC = splat(0.0f), totalD = splat(0.0f);
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        const Floats level = loadLanes(corrections + i, count) + loadLanes(levels + i, count);
        storeLanes(calibrated + i, level, count);
        const Floats power = powerFromDecibels(level);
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
        storeLanes(maxima + i, greater(v, high), count);
        storeLanes(minima + i, lesser(v, low), count);
    });
}

VECTOR_MATH_CLONES
std::optional<size_t> indexOfFirstMaximum(const float* values, size_t n, float floor)
{
    // Each lane of two interleaved accumulators (even and odd blocks, so that consecutive blocks
    // do not wait for each other) keeps its greatest value and where that first occurred.
    const Ints laneOffsets = {0, 1, 2, 3, 4, 5, 6, 7};
    Floats best[2] = {splat(floor), splat(floor)};
    Ints bestIndex[2] = {Ints{} - 1, Ints{} - 1};
    size_t block = 0;
    forEachBlock(n, [&](size_t i, size_t count) __attribute__((always_inline)) {
        const size_t a = block++ & 1;
        const Floats v = loadLanes(values + i, count, floor);
        const Ints better = v > best[a];  // false for NaN
        best[a] = greater(v, best[a]);
        bestIndex[a] = (bestIndex[a] & ~better) | ((laneOffsets + int32_t(i)) & better);
    });
    // The first occurrence overall is the smallest index among the lanes holding the greatest.
    float greatest = floor;
    int32_t first = -1;
    for (size_t a = 0; a < 2; ++a) {
        for (size_t lane = 0; lane < kLanes; ++lane) {
            const float value = best[a][lane];
            const int32_t index = bestIndex[a][lane];
            if (value > greatest || (value == greatest && index >= 0 && index < first)) {
                greatest = value;
                first = index;
            }
        }
    }
    if (first < 0)
        return std::nullopt;
    return size_t(first);
}

}  // namespace VectorMath
