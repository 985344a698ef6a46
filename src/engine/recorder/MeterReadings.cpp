/*
 * Extracts a whole number from the readings map, choosing the conversion by the stored type so
 * that no value outside the qint64 range is ever converted.
 */
#include "engine/recorder/MeterReadings.h"

#include <cmath>
#include <limits>

#include "platform/foundation/StoredValue.h"

std::optional<qint64> MeterReadings::wholeValue(const QVariantMap& readings, const QString& key)
{
    const auto it = readings.constFind(key);
    if (it == readings.constEnd() || !StoredValue::isNumber(*it))
        return std::nullopt;
    switch (it->typeId()) {
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Unsigned values above the qint64 maximum give nothing rather than wrapping to a negative
        // number.
        return it->toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? std::nullopt
                                                                                : std::optional<qint64>(it->toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double value = it->toDouble();
        // 9.2e18 lies just below the qint64 maximum (about 9.22e18), which keeps the cast defined.
        if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(value);
    }
    default:
        return it->toLongLong();
    }
}
