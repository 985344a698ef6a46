/*
 * Computes the values and text of axis labels. getStepWithStart picks a rounded step,
 * firstMultipleAtOrAbove picks where labels start, and steps lists them; the logarithmic walk
 * builds its own list decade by decade.
 */
#include "engine/spectrum/axes/ScaleLabels.h"

#include <cmath>
#include <cstdio>

namespace ScaleLabels {

namespace {
// Walks over label values tolerate this much rounding, relative to the step, so that a value
// like -130 counts as a multiple of 10/3.
constexpr double kRoundingTolerance = 1e-9;
}  // namespace

double getStepWithStart(double start, double end, int count)
{
    // The whole span becomes one step, so a walk from the start gives just the start and the end.
    if (count < 3)
        return end - start;
    const double raw = (end - start) / count;
    // For 0 .. 22050 with 10 labels: raw 2205, power 1000, mantissa 2.205, which is below 3.5, so
    // the step is 2000.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    if (mantissa < 1.5)
        return power;
    if (mantissa < 3.5)
        return 2 * power;
    if (mantissa < 7.5)
        return 5 * power;
    return 10 * power;
}

int getMinLogCoeff(int count)
{
    if (count >= 12)
        return 1;
    if (count >= 8)
        return 2;
    return 5;
}

QString formatLabel(float value)
{
    // The C library's rounding (halves to even), which Qt's own formatting does not follow.
    char text[64];
    if (value >= 1000)
        std::snprintf(text, sizeof text, "%.fk", double(value) / 1000);
    else
        std::snprintf(text, sizeof text, "%.f", double(value));
    return QString::fromLatin1(text);
}

QList<double> logarithmicLabelFrequencies(int count)
{
    QList<double> frequencies;
    const int firstMultiplier = getMinLogCoeff(count);
    for (double decade = 1; decade <= kNyquistHz; decade *= 10) {
        int multiplier = firstMultiplier;
        while (true) {
            // After 1 comes 2, after 2 comes 5, and 5 ends the decade. With 8 labels each decade
            // starts at 2, giving 50, 200, 500, 2000, 5000, 20000 and 50000 once everything below
            // 30 Hz is dropped.
            const int used = (decade * multiplier == 1) ? 2 : multiplier;
            const double frequency = decade * used;
            // There is no upper bound here, so the 10 kHz decade can add 20 kHz and 50 kHz.
            if (frequency >= kLowestLabelHz)
                frequencies.append(frequency);
            if (used == 1)
                multiplier = 2;
            else if (used == 2)
                multiplier = 5;
            else
                break;
        }
    }
    return frequencies;
}

QList<double> linearLabelFrequencies(int count, bool stopAt20kHz)
{
    const double step = getStepWithStart(0, kNyquistHz, count);
    const double first = count < 3 ? kLowestLabelHz : firstMultipleAtOrAbove(kLowestLabelHz, step);
    return steps(first, step, stopAt20kHz ? 20000.0 : kNyquistHz);
}

QList<double> steps(double first, double step, double last)
{
    QList<double> values;
    // A NaN, zero, negative or infinite step would never pass `last`, so the walk returns empty
    // instead.
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(first))
        return values;
    for (int k = 0;; ++k) {
        const double value = first + k * step;
        // The slack scales with the step, so a `last` that rounding left just short of first + k *
        // step is still included.
        if (value > last + step * kRoundingTolerance)
            break;
        values.append(value);
    }
    return values;
}

double firstMultipleAtOrAbove(double value, double step)
{
    // The slack keeps a value already on a multiple from jumping to the next one. 30 Hz with a
    // 1000 Hz step gives ceil(0.03) = 1, so the first linear label is 1000 Hz.
    return std::ceil(value / step - kRoundingTolerance) * step;
}

}  // namespace ScaleLabels
