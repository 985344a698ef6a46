/*
 * Fills the settings store at launch without overwriting what is already stored, then forces a few
 * values. The steps run in order. "runAtStartup" is written and synchronised on its own, then the
 * table of defaults is written and synchronised. After that, an FFT size below 512 is raised, a
 * missing or "dB-B" weighting becomes "dB-A", and the average is set to "PEAK". The two FFT-size
 * defaults come from the main screen's bounds.
 */
#include "app/StoredSettingDefaults.h"

#include <QVariant>

#include <utility>
#include <vector>

#include "app/DeviceProfile.h"
#include "platform/foundation/UserDefaults.h"

namespace {

/// The FFT-size default of the screen rule; `smallScreenBase` is the row's value for a screen
/// 480 points high.
qint64 fftSizeDefault(QSizeF screen, qint64 smallScreenBase)
{
    // The comparisons are exact. A 320x480 screen gives the base, and a 568x320 screen (not 480
    // high, 568 wide) gives 512. A 320x568 screen gives 2048.
    if (screen.height() == 480)
        return smallScreenBase;
    if (screen.width() == 568)
        return 512;
    return 2048;
}

void writeWhenMissing(UserDefaults& store, const char* key, const QVariant& value)
{
    // Writes only when the stored object reads as an invalid QVariant, meaning nothing is stored,
    // so a value the user chose survives every launch.
    if (!store.objectForKey(QString::fromLatin1(key)).isValid())
        store.setObject(value, QString::fromLatin1(key));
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
    for (const auto& [key, value] : defaults)
        writeWhenMissing(store, key, value);
    store.synchronize();

    const QString fftSizeKey = QString::fromLatin1(SettingKey::fftFftSize);
    // defaultFftSize only gives 512 or 2048, so this raise only touches sizes stored in some other
    // way. For example, 256 becomes 512, while 512 or more stays as it is.
    if (store.objectForKey(fftSizeKey).isValid() && store.integerForKey(fftSizeKey) <= 511) {
        store.setInteger(512, fftSizeKey);
        store.synchronize();
    }

    const QString weightingKey = QString::fromLatin1(SettingKey::weighting);
    const QVariant weighting = store.objectForKey(weightingKey);
    // Any other stored weighting is kept; only a missing value or "dB-B" is replaced.
    if (!weighting.isValid() || weighting.toString() == QLatin1String("dB-B")) {
        store.setString(QStringLiteral("dB-A"), weightingKey);
        store.synchronize();
    }

    const QString averageKey = QString::fromLatin1(SettingKey::currentAvg);
    // The average ends up as "PEAK" after every launch. The write and the synchronise happen only
    // when the stored string differs.
    if (store.stringForKey(averageKey) != QLatin1String("PEAK")) {
        store.setString(QStringLiteral("PEAK"), averageKey);
        store.synchronize();
    }
}

qint64 StoredSettingDefaults::defaultFftSize(const DeviceProfile& device)
{
    // The base 512 is used only on a 480-high screen; every other screen follows the width rule.
    return fftSizeDefault(device.mainScreenBounds(), 512);
}

qint64 StoredSettingDefaults::defaultOctaveFftSize(const DeviceProfile& device)
{
    // The same screen rule with 256 as the 480-high base, so octave sizes are 256, 512 or 2048.
    return fftSizeDefault(device.mainScreenBounds(), 256);
}
