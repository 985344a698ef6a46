#pragma once
#include <QString>
#include <QStringList>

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

}  // namespace MeasurementSettings
