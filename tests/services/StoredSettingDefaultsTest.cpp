// The launch defaults and corrections of the stored settings, over device sizes and stored
// values, across a relaunch on the same store file.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

#include "platform/device/DeviceProfile.h"
#include "services/StoredSettingDefaults.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

// One row of the screen table: a preset name, whether it is turned to landscape, and the two FFT
// sizes expected once launch defaults are written to an empty store.
struct ScreenCase {
    const char* preset;
    bool landscape;
    qint64 octaveFftSize;
    qint64 fftSize;
};

// The fixture is empty; TestWithParam only supplies GetParam to the TEST_P below.
class FftSizeDefaults : public testing::TestWithParam<ScreenCase> {};

}  // namespace

// Each row gets a new temporary store. No value is stored yet, so applyAtLaunch writes defaults
// instead of keeping or correcting stored ones.
TEST_P(FftSizeDefaults, FollowTheScreenRuleOnAFreshInstallation)
{
    const ScreenCase c = GetParam();
    QTemporaryDir dir;
    UserDefaults store(dir.filePath(QStringLiteral("prefs.plist")));
    StoredSettingDefaults::applyAtLaunch(
        store, DeviceProfile::preset(QString::fromLatin1(c.preset)).turnedToLandscape(c.landscape));
    EXPECT_EQ(store.integerForKey(QStringLiteral("OCTAVE_FFT_SIZE")), c.octaveFftSize);
    EXPECT_EQ(store.integerForKey(QStringLiteral("FFT_FFT_SIZE")), c.fftSize);
}

// From the rows, a portrait screen 480 points high gets 256 and 512, and a landscape screen 568
// points wide gets 512 for both. The same two presets in the other orientation, and every other
// row, get 2048 for both. So the rule follows the turned dimensions, not the preset alone.
INSTANTIATE_TEST_SUITE_P(Screens, FftSizeDefaults,
                         testing::Values(ScreenCase{"iPhone XR", false, 2048, 2048},     // 414 x 896
                                         ScreenCase{"iPhone 4S", false, 256, 512},       // 480 points high
                                         ScreenCase{"iPhone 4S", true, 2048, 2048},      // 480 x 320
                                         ScreenCase{"iPhone SE", true, 512, 512},        // 568 points wide
                                         ScreenCase{"iPhone SE", false, 2048, 2048},     // 568 high: no rule
                                         ScreenCase{"iPhone 12", false, 2048, 2048},     // 390 x 844
                                         ScreenCase{"iPad Pro 12.9", false, 2048, 2048}));

// The store goes out of scope and the file is reopened, so the checks read what applyAtLaunch left
// on disk. Comparing the size with the 18 expected entries makes any extra written key fail.
TEST(StoredSettingDefaults, TheDefaultPresetWritesEveryMissingKeyOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.plist"));
    {
        UserDefaults store(path);
        StoredSettingDefaults::applyAtLaunch(store, DeviceProfile::defaultProfile());
    }
    UserDefaults relaunched(path);
    const QVariantMap expected = {
        {"runAtStartup", "YES"},         {"SAVE_TO_HEALTH_APP_KEY", "NO"},   {"RESPONSE_TIME_IN_MILLISECONDS", 500},
        {"AUTO_SAVE_TIME", 30},          {"SPECTROGRAM_PALETTE", "lava"},    {"OCTAVE_GRAPH_TYPE", "bars"},
        {"OCTAVE_FFT_SIZE", 2048},       {"OCTAVE_HOLD_PEAKS", "Hold"},      {"OCTAVE_TYPE", "octave3"},
        {"RUN_IN_BACKGROUND_KEY", "NO"}, {"FFT_SCALE", "logarithm"},         {"FFT_FFT_SIZE", 2048},
        {"FFT_HOLD_PEAKS", "Max"},       {"FFT_WINDOW", "Rectangle"},        {"CURRENT_TYPE", "fft"},
        {"AIM_ENABLED", false},          {"weighting", "dB-A"},              {"currentAvg", "PEAK"},
    };
    EXPECT_EQ(relaunched.dictionaryRepresentation().size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QVariant stored = relaunched.objectForKey(it.key());
        ASSERT_TRUE(stored.isValid()) << it.key().toStdString();
        // Comparing as text lets a stored number match the int in the table. The next check then
        // requires a string exactly where the table has text, and a non-string everywhere else.
        EXPECT_EQ(stored.toString(), it.value().toString()) << it.key().toStdString();
        EXPECT_EQ(stored.typeId() == QMetaType::QString, it.value().typeId() == QMetaType::QString)
            << it.key().toStdString() << ": switches are texts, sizes and times numbers";
    }
    // The check above only tells strings from non-strings. This one requires AIM_ENABLED to be a
    // real bool rather than a number.
    EXPECT_EQ(relaunched.objectForKey(QStringLiteral("AIM_ENABLED")).typeId(), QMetaType::Bool);
}

// Each row uses three store objects on one file. The first stores the value, the second runs the
// launch with the 390 x 844 preset, and the third reads the result from disk. The rows show these
// corrections: "dB-B" becomes "dB-A", "AVG" becomes "PEAK", and an FFT size of 256 becomes 512
// while 511 becomes 2048. An octave size of 256 is kept.
TEST(StoredSettingDefaults, StoredValuesAreKeptOrCorrectedAtTheNextLaunch)
{
    struct Case {
        const char* key;
        QVariant stored;
        QVariant afterLaunch;
    };
    const Case cases[] = {
        {"weighting", "dB-B", "dB-A"},       {"weighting", "dB-C", "dB-C"},     {"weighting", "dB-Z", "dB-Z"},
        {"weighting", "NR", "NR"},           {"weighting", "NC", "NC"},         {"currentAvg", "AVG", "PEAK"},
        {"currentAvg", "PEAK", "PEAK"},      {"FFT_FFT_SIZE", 256, 512},        {"FFT_FFT_SIZE", 511, 2048},
        {"FFT_FFT_SIZE", 1024, 1024},        {"OCTAVE_FFT_SIZE", 256, 256},     {"runAtStartup", "NO", "NO"},
        {"RESPONSE_TIME_IN_MILLISECONDS", 200, 200}, {"RUN_IN_BACKGROUND_KEY", "YES", "YES"},
        {"AUTO_SAVE_TIME", 5, 5},
    };
    // A fresh temporary folder per row stops one row's stored value from reaching the next.
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.plist"));
        {
            UserDefaults firstRun(path);
            firstRun.setObject(c.stored, QString::fromLatin1(c.key));
        }
        {
            UserDefaults launch(path);
            StoredSettingDefaults::applyAtLaunch(launch, DeviceProfile::preset(QStringLiteral("iPhone 12")));
        }
        UserDefaults afterwards(path);
        EXPECT_EQ(afterwards.objectForKey(QString::fromLatin1(c.key)).toString(), c.afterLaunch.toString())
            << c.key << " stored as " << c.stored.toString().toStdString();
    }
}

namespace {

// stored is placed in the store before launch. repaired is what the key must hold afterwards; an
// invalid QVariant means the key must be gone.
struct UnusableValue {
    const char* key;
    QVariant stored;
    QVariant repaired;
};

class UnusableStoredValues : public testing::TestWithParam<UnusableValue> {};

}  // namespace

// The value is read back through the same store object. Whole QVariants are compared, so a key
// still holding the bad value, or one wrongly removed, fails. The log capture begins after the bad
// value is written, so only messages from applyAtLaunch count.
TEST_P(UnusableStoredValues, AreRepairedAtLaunchWithAWarning)
{
    const UnusableValue c = GetParam();
    QTemporaryDir dir;
    UserDefaults store(dir.filePath(QStringLiteral("prefs.plist")));
    store.setObject(c.stored, QString::fromLatin1(c.key));
    TestSupport::LogCapture log;
    StoredSettingDefaults::applyAtLaunch(store, DeviceProfile::defaultProfile());
    EXPECT_EQ(store.objectForKey(QString::fromLatin1(c.key)), c.repaired);
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.key))) << "the repair names the setting";
}

// The rows cover wrong types, such as a number for weighting or text for a time. They also cover
// text outside the accepted set ("dB-Q"), times of zero or below, and reals that are not whole or
// not finite. Each key gets back its fresh-install default from the table above.
// globalCalibrationCoef has no default and is removed, even when it is the text "6".
INSTANTIATE_TEST_SUITE_P(
    WrongTypeOrRange, UnusableStoredValues,
    testing::Values(UnusableValue{"weighting", qint64(2), "dB-A"},
                    UnusableValue{"weighting", "dB-Q", "dB-A"},
                    UnusableValue{"RESPONSE_TIME_IN_MILLISECONDS", qint64(0), qint64(500)},
                    UnusableValue{"RESPONSE_TIME_IN_MILLISECONDS", qint64(-250), qint64(500)},
                    UnusableValue{"RESPONSE_TIME_IN_MILLISECONDS", "fast", qint64(500)},
                    UnusableValue{"AUTO_SAVE_TIME", "soon", qint64(30)},
                    UnusableValue{"FFT_FFT_SIZE", "big", qint64(2048)},
                    UnusableValue{"SPECTROGRAM_PALETTE", qint64(4), "lava"},
                    UnusableValue{"AIM_ENABLED", "maybe", false},
                    // Sizes the spectrum plot refuses: not a power of two, or outside 256..16384.
                    UnusableValue{"FFT_FFT_SIZE", qint64(1000), qint64(2048)},
                    UnusableValue{"FFT_FFT_SIZE", qint64(65536), qint64(2048)},
                    UnusableValue{"OCTAVE_FFT_SIZE", qint64(128), qint64(2048)},
                    UnusableValue{"OCTAVE_FFT_SIZE", 1024.5, qint64(2048)},
                    // Reals no integer can hold, which a plain conversion would turn into anything.
                    UnusableValue{"FFT_FFT_SIZE", 1e300, qint64(2048)},
                    UnusableValue{"AUTO_SAVE_TIME", 1e300, qint64(30)},
                    UnusableValue{"AUTO_SAVE_TIME", std::numeric_limits<double>::quiet_NaN(), qint64(30)},
                    UnusableValue{"RESPONSE_TIME_IN_MILLISECONDS", std::numeric_limits<double>::quiet_NaN(), qint64(500)},
                    // The calibration coefficient shifts every dB-A reading: anything but a whole
                    // -20..20 dB is removed (none stored reads 0 dB).
                    UnusableValue{"globalCalibrationCoef", qint64(35), QVariant()},
                    UnusableValue{"globalCalibrationCoef", qint64(-21), QVariant()},
                    UnusableValue{"globalCalibrationCoef", 2.5, QVariant()},
                    UnusableValue{"globalCalibrationCoef", 1e300, QVariant()},
                    UnusableValue{"globalCalibrationCoef", "6", QVariant()}));

// All eight values differ from their defaults but are usable, including an octave size of 16384
// and a coefficient of -7. Each must survive the launch unchanged, and no message containing
// "unusable" may be logged.
TEST(StoredSettingDefaults, UsableStoredValuesAreKept)
{
    QTemporaryDir dir;
    UserDefaults store(dir.filePath(QStringLiteral("prefs.plist")));
    const QVariantMap chosen = {{"weighting", "NC"}, {"RESPONSE_TIME_IN_MILLISECONDS", 125}, {"AUTO_SAVE_TIME", 5},
                                {"FFT_FFT_SIZE", 4096}, {"SPECTROGRAM_PALETTE", "grey"}, {"AIM_ENABLED", true},
                                {"OCTAVE_FFT_SIZE", 16384}, {"globalCalibrationCoef", -7}};
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        store.setObject(it.value(), it.key());
    TestSupport::LogCapture log;
    StoredSettingDefaults::applyAtLaunch(store, DeviceProfile::defaultProfile());
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
        EXPECT_EQ(store.objectForKey(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_FALSE(log.contains(QStringLiteral("unusable")));
}
