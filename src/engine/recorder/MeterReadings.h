#pragma once
#include <QString>
#include <QVariantMap>

#include <optional>

/// The readings dictionary of the measurement controller: whole decibels under "peak" (the
/// current level), "max", "avg" and "min".
namespace MeterReadings {
inline const QString kPeak = QStringLiteral("peak");
inline const QString kMax = QStringLiteral("max");
inline const QString kAvg = QStringLiteral("avg");
inline const QString kMin = QStringLiteral("min");

/// The whole-number value (a fraction cut toward zero) under `key`; nothing when the key is
/// missing or its value is not a finite number (StoredValue::isNumber(): texts do not count,
/// a boolean counts as 0 or 1). Any thread.
std::optional<qint64> wholeValue(const QVariantMap& readings, const QString& key);
}  // namespace MeterReadings
