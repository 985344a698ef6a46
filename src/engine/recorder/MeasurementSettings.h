#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

/// The stored settings the measurement reads on every level and every tick, read with their
/// type and range checked: an unusable stored value (wrong type, out of range) gives the
/// fallback with a logged warning and is repaired in the store (UserDefaults::validatedObjectForKey).
/// Any thread.
namespace MeasurementSettings {

/// Stored weighting names: "dB-A", "dB-B", "dB-C", "dB-Z", "NR", "NC".
QStringList weightingNames();
/// "weighting": one of weightingNames(); "dB-A" when missing or unusable.
QString weighting();

/// The response times accepted, in milliseconds; other stored values are unusable (a tick
/// every millisecond would keep a core busy and write a record line each time).
inline constexpr qint64 kShortestResponseTimeMs = 10;
inline constexpr qint64 kLongestResponseTimeMs = 10000;
/// "RESPONSE_TIME_IN_MILLISECONDS" in whole milliseconds (a real is truncated); nothing when
/// missing or unusable (not a number, or outside the accepted range: then it is removed from
/// the store, so each reader's default applies and the next launch stores the launch default).
std::optional<qint64> responseTimeMilliseconds();

/// The calibration coefficients offered, in whole dB added to the dB-A reading.
inline constexpr int kLowestCalibrationCoefficientDb = -20;
inline constexpr int kHighestCalibrationCoefficientDb = 20;
/// "globalCalibrationCoef" in dB; 0 when missing or unusable (not a whole number within the
/// offered range: then it is removed from the store, so a hand-edited value cannot shift every
/// reading).
int globalCalibrationCoefficient();
/// Whether a stored value can be the calibration coefficient (the check of the reader above).
bool isUsableCalibrationCoefficient(const QVariant& stored);

}  // namespace MeasurementSettings
