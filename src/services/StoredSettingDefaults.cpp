#include "services/StoredSettingDefaults.h"

#include <QLoggingCategory>
#include <QVariant>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "engine/fft/MathParams.h"
#include "engine/recorder/MeasurementSettings.h"
#include "platform/foundation/StoredValue.h"
#include "platform/foundation/UserDefaults.h"

Q_LOGGING_CATEGORY(lcSettingDefaults, "sonarium.settings")

namespace {

/// A day: longer auto-save times are no choice of the list, only of a hand-edited file.
constexpr double kLongestAutoSaveMinutes = 24 * 60;

/// The FFT-size default of the screen rule; `smallScreenBase` is the row's value for a screen
/// 480 points high.
qint64 fftSizeDefault(QSizeF screen, qint64 smallScreenBase)
{
    if (screen.height() == 480)
        return smallScreenBase;
    if (screen.width() == 568)
        return 512;
    return 2048;
}

void writeWhenMissing(UserDefaults& store, const char* key, const QVariant& value)
{
    if (!store.objectForKey(QString::fromLatin1(key)).isValid())
        store.setObject(value, QString::fromLatin1(key));
}

/// Whether a stored value can stand in for `defaultValue`: the same kind (text, number, switch)
/// and, for the keys with a range, inside it.
bool isUsableFor(const char* key, const QVariant& defaultValue, const QVariant& stored)
{
    if (defaultValue.metaType().id() == QMetaType::QString)
        return stored.metaType().id() == QMetaType::QString && !stored.toString().isEmpty();
    if (defaultValue.metaType().id() == QMetaType::Bool)
        return stored.metaType().id() == QMetaType::Bool;
    if (!StoredValue::isNumber(stored, StoredValue::Booleans::Exclude))
        return false;
    // Every check is a range check on the real value first: NaN fails it, and no huge value
    // reaches a conversion to an integer.
    const double value = stored.toDouble();
    const QLatin1String name(key);
    if (name == QLatin1String(SettingKey::responseTimeInMilliseconds))
        return value >= MeasurementSettings::kShortestResponseTimeMs && value <= MeasurementSettings::kLongestResponseTimeMs;
    if (name == QLatin1String(SettingKey::octaveFftSize) || name == QLatin1String(SettingKey::fftFftSize))
        return value >= MathParams::kMinFrameSize && value <= MathParams::kMaxFrameSize && value == std::trunc(value)
               && MathParams::isSupportedFrameSize(qint64(value));
    return value >= 1 && value <= kLongestAutoSaveMinutes;  // the auto-save time in minutes
}

}  // namespace

void StoredSettingDefaults::applyAtLaunch(UserDefaults& store, const DeviceProfile& device)
{
    writeWhenMissing(store, SettingKey::runAtStartup, QStringLiteral("YES"));
    store.synchronize();

    const std::vector<std::pair<const char*, QVariant>> defaults = {
        {SettingKey::saveToHealthApp, QStringLiteral("NO")},
        {SettingKey::responseTimeInMilliseconds, qint64(500)},
        {SettingKey::autoSaveTime, qint64(30)},
        {SettingKey::spectrogramPalette, QStringLiteral("lava")},
        {SettingKey::octaveGraphType, QStringLiteral("bars")},
        {SettingKey::octaveFftSize, defaultOctaveFftSize(device)},
        {SettingKey::octaveHoldPeaks, QStringLiteral("Hold")},
        {SettingKey::octaveType, QStringLiteral("octave3")},
        {SettingKey::runInBackground, QStringLiteral("NO")},
        {SettingKey::fftScale, QStringLiteral("logarithm")},
        {SettingKey::fftFftSize, defaultFftSize(device)},
        {SettingKey::fftHoldPeaks, QStringLiteral("Max")},
        {SettingKey::fftWindow, QStringLiteral("Rectangle")},
        {SettingKey::currentType, QStringLiteral("fft")},
        {SettingKey::aimEnabled, false},
    };
    // A stored value of the wrong kind or out of range (an older version, a hand-edited file)
    // goes back to its default, with a warning, before anything reads it.
    for (const auto& [key, value] : defaults) {
        const QVariant fallback = value;
        const char* name = key;
        store.validatedObjectForKey(
            QString::fromLatin1(key), [&](const QVariant& stored) { return isUsableFor(name, fallback, stored); }, value);
    }
    for (const auto& [key, value] : defaults)
        writeWhenMissing(store, key, value);
    // The calibration coefficient has no launch default (none stored reads 0 dB); an unusable one
    // is removed.
    store.validatedObjectForKey(QStringLiteral("globalCalibrationCoef"), MeasurementSettings::isUsableCalibrationCoefficient,
                                QVariant());
    store.synchronize();

    const QString fftSizeKey = QString::fromLatin1(SettingKey::fftFftSize);
    if (store.objectForKey(fftSizeKey).isValid() && store.integerForKey(fftSizeKey) <= 511) {
        store.setInteger(512, fftSizeKey);
        store.synchronize();
    }

    const QString weightingKey = QString::fromLatin1(SettingKey::weighting);
    const QVariant weighting = store.objectForKey(weightingKey);
    const bool usable = weighting.metaType().id() == QMetaType::QString
                        && MeasurementSettings::weightingNames().contains(weighting.toString());
    if (weighting.isValid() && !usable)
        qCWarning(lcSettingDefaults) << "Stored weighting" << weighting << "is unusable; using dB-A";
    if (!usable || weighting.toString() == QLatin1String("dB-B")) {
        store.setString(QStringLiteral("dB-A"), weightingKey);
        store.synchronize();
    }

    const QString averageKey = QString::fromLatin1(SettingKey::currentAvg);
    if (store.stringForKey(averageKey) != QLatin1String("PEAK")) {
        store.setString(QStringLiteral("PEAK"), averageKey);
        store.synchronize();
    }
}

qint64 StoredSettingDefaults::defaultFftSize(const DeviceProfile& device)
{
    return fftSizeDefault(device.mainScreenBounds(), 512);
}

qint64 StoredSettingDefaults::defaultOctaveFftSize(const DeviceProfile& device)
{
    return fftSizeDefault(device.mainScreenBounds(), 256);
}
