#pragma once
#include <QList>
#include <QString>

// The label rules shared by the spectrum's axes and the spectrogram's frequency scale.
// Any thread.
namespace ScaleLabels {

/// Highest frequency on any scale, Hz.
constexpr double kNyquistHz = 22050.0;
/// Lowest frequency labelled on a logarithmic scale, Hz.
constexpr double kLowestLabelHz = 30.0;

/// A rounded step for about `count` labels from `start` to `end`: end - start for fewer than 3
/// labels; otherwise with r = (end - start) / count = m * 10^p (1 <= m < 10) it is 1, 2, 5 or
/// 10 times 10^p for m below 1.5, 3.5, 7.5 or above. 0 .. 22050 with 15 labels gives 1000;
/// -130 .. -10 with 10 labels gives 10.
double getStepWithStart(double start, double end, int count);

/// The first multiplier of each decade on a logarithmic scale: 1 for 12 labels or more, 2 for
/// 8 to 11, 5 below.
int getMinLogCoeff(int count);

/// "%.f" of the value (C printf rounding, halves to even); from 1000 up "%.fk" of the value in
/// thousands: 1000 -> "1k", 20000 -> "20k", 2500 -> "2k", 31.5 -> "32", 125 -> "125".
QString formatLabel(float value);

/// The label frequencies of a logarithmic scale for `count` labels, from 30 Hz up, decade by
/// decade (1, 10, 100, ... Hz up to 22050 Hz): each decade starts at getMinLogCoeff(count)
/// (2 instead of 1 Hz itself) and continues 1 -> 2 -> 5. With 15 labels: 50, 100, 200, 500, 1k,
/// 2k, 5k, 10k, 20k and 50k; callers drop what lies beyond their scale.
QList<double> logarithmicLabelFrequencies(int count);

/// Labels of a linear frequency scale: every getStepWithStart(0, 22050, count) Hz from the
/// first step at or above 30 Hz (from 30 Hz for fewer than 3 labels) up to 22050 Hz, and not
/// beyond 20000 Hz when `stopAt20kHz`.
QList<double> linearLabelFrequencies(int count, bool stopAt20kHz);

/// `first`, first + step, ... up to `last` (a hair of rounding allowed), computed by
/// multiplication so long walks do not drift. Empty for a step that is not positive.
QList<double> steps(double first, double step, double last);

/// The first multiple of `step` at or above `value` (a hair of rounding allowed).
double firstMultipleAtOrAbove(double value, double step);

}  // namespace ScaleLabels
