/*
 * Computes the A, B, C and Z frequency weightings in dB from the squared pole frequencies, in
 * double precision, and returns each gain as a float.
 */
#include "engine/spectrum/Weighting.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kPole20_6Squared = 424.36;      // 20.6 Hz
constexpr double kPole107_7Squared = 11599.29;   // 107.7 Hz
constexpr double kPole737_9Squared = 544496.41;  // 737.9 Hz
constexpr double kPole158_5Squared = 25122.25;   // 158.5 Hz
constexpr double kPole12200Squared = 148840000;  // 12200 Hz

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

}  // namespace

namespace Weighting {

float aWeight(float frequencyHz)
{
    // The negated comparison also catches NaN, so a NaN frequency gives minus infinity rather than
    // a NaN gain.
    if (!(frequencyHz > 0))
        return kMinusInfinity;
    // F^2 is squared again below, so the products are formed in double to keep precision before
    // the logarithm.
    const double f2 = double(frequencyHz) * frequencyHz;
    const double ratio = kPole12200Squared * f2 * f2
        / ((f2 + kPole20_6Squared) * (f2 + kPole12200Squared)
           * std::sqrt((f2 + kPole107_7Squared) * (f2 + kPole737_9Squared)));
    return float(20.0 * std::log10(ratio) + 2.0);
}

float bWeight(float frequencyHz)
{
    if (!(frequencyHz > 0))
        return kMinusInfinity;
    const double f = frequencyHz;
    const double f2 = f * f;
    const double ratio = kPole12200Squared * f2 * f
        / ((f2 + kPole12200Squared) * (f2 + kPole20_6Squared) * std::sqrt(f2 + kPole158_5Squared));
    return float(20.0 * std::log10(ratio) + 0.17);
}

float cWeight(float frequencyHz)
{
    if (!(frequencyHz > 0))
        return kMinusInfinity;
    const double f2 = double(frequencyHz) * frequencyHz;
    const double ratio = kPole12200Squared * f2 / ((f2 + kPole20_6Squared) * (f2 + kPole12200Squared));
    return float(20.0 * std::log10(ratio) + 0.06);
}

float zWeight(float frequencyHz)
{
    // A NaN frequency fails the comparison, so it also gets minus infinity.
    return frequencyHz > 0 ? 0.0f : kMinusInfinity;
}

}  // namespace Weighting
