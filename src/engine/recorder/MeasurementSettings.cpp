/*
 * Reads the measurement settings from the standard UserDefaults. Each value goes through
 * validatedObjectForKey with a check and a fallback, and the readers only convert the checked
 * value to their return type.
 */
#include "engine/recorder/MeasurementSettings.h"

#include <QVariant>

#include <cmath>

#include "platform/foundation/StoredValue.h"
#include "platform/foundation/UserDefaults.h"

namespace {
const QString kStoredWeightingKey = QStringLiteral("weighting");
const QString kStoredResponseTimeKey = QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS");
const QString kStoredCalibrationCoefficientKey = QStringLiteral("globalCalibrationCoef");
}  // namespace

QStringList MeasurementSettings::weightingNames()
{
    return {QStringLiteral("dB-A"), QStringLiteral("dB-B"), QStringLiteral("dB-C"),
            QStringLiteral("dB-Z"), QStringLiteral("NR"),   QStringLiteral("NC")};
}

QString MeasurementSettings::weighting()
{
    // The allowed names are built on the first call; the check also requires a stored string, so a
    // stored number is unusable.
    static const QStringList names = weightingNames();
    return UserDefaults::standard()
        .validatedObjectForKey(
            kStoredWeightingKey,
            [](const QVariant& v) { return v.metaType().id() == QMetaType::QString && names.contains(v.toString()); },
            QStringLiteral("dB-A"))
        .toString();
}

std::optional<qint64> MeasurementSettings::responseTimeMilliseconds()
{
    const QVariant value = UserDefaults::standard().validatedObjectForKey(
        kStoredResponseTimeKey,
        [](const QVariant& v) {
            if (!StoredValue::isNumber(v, StoredValue::Booleans::Exclude))
                return false;
            const double ms = v.toDouble();
            return ms >= kShortestResponseTimeMs && ms <= kLongestResponseTimeMs;
        },
        QVariant());
    if (!value.isValid())
        return std::nullopt;
    // The range check passed, so the cast is defined; a real is truncated, 250.9 giving 250.
    return static_cast<qint64>(value.toDouble());
}

int MeasurementSettings::globalCalibrationCoefficient()
{
    const QVariant value = UserDefaults::standard().validatedObjectForKey(
        kStoredCalibrationCoefficientKey, isUsableCalibrationCoefficient, QVariant());
    // Missing or unusable gives 0, meaning no correction. The check admits only whole numbers, so
    // the conversion loses nothing.
    return value.isValid() ? int(value.toDouble()) : 0;
}

bool MeasurementSettings::isUsableCalibrationCoefficient(const QVariant& stored)
{
    if (!StoredValue::isNumber(stored, StoredValue::Booleans::Exclude))
        return false;
    const double db = stored.toDouble();  // NaN fails every comparison below
    // E.g. 3.0 is usable, 3.5 fails the whole-number test and -21 fails the range.
    return db >= kLowestCalibrationCoefficientDb && db <= kHighestCalibrationCoefficientDb && db == std::trunc(db);
}
