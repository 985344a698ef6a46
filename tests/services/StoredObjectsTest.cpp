// Archive helpers, property-list files, the version service and the text helpers.
#include <gtest/gtest.h>

#include <QFile>
#include <QPoint>
#include <QTemporaryDir>

#include "support/AppTestSupport.h"
#include "services/AppVersionService.h"
#include "services/Localised.h"
#include "services/PlistFile.h"
#include "services/UserDefaultStored.h"
#include "platform/foundation/UserDefaults.h"

namespace {

/// A small archivable model, registered for these tests.
class Tone : public Archivable {
public:
    // The default frequency of 0 lets UnarchivableTone be built with no argument. Only frequency
    // is encoded. archiveClassName returns the same string that registerTone registers its factory
    // under.
    explicit Tone(double frequency = 0) : frequency(frequency) {}
    static QString userDefaultsKey() { return QStringLiteral("StoredObjectsTest.Tone"); }
    QString archiveClassName() const override { return QStringLiteral("StoredObjectsTest.Tone"); }
    void encodeWithCoder(KeyedEncoder& coder) const override { coder.encode(QStringLiteral("frequency"), frequency); }
    double frequency;
};

// Each test calls this itself, so a test that decodes a Tone has the factory whatever order the
// tests run in. The factory rebuilds a Tone from the frequency field alone.
void registerTone()
{
    ArchiveRegistry::registerClass(QStringLiteral("StoredObjectsTest.Tone"), [](const KeyedDecoder& decoder) {
        return std::make_shared<Tone>(decoder.decodeDouble(QStringLiteral("frequency")));
    });
}

}  // namespace

// The relaunch between save and load means the check covers what survives a new launch. The last
// line confirms the archive sits under Tone::userDefaultsKey.
TEST(StoredObjects, ACustomObjectSurvivesARelaunchUnderItsKey)
{
    registerTone();
    saveCustomObject(Tone(1000));
    AppTestSupport::relaunch();
    const auto loaded = loadCustomObject<Tone>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->frequency, 1000);
    EXPECT_TRUE(UserDefaults::standard().objectForKey(Tone::userDefaultsKey()).isValid());
}

/// A Tone whose state a property list cannot hold (a point), so it cannot be archived.
class UnarchivableTone : public Tone {
public:
    // QPoint is the value this class's comment calls unstorable. The test below expects this save
    // to leave the earlier 440 Tone untouched.
    void encodeWithCoder(KeyedEncoder& coder) const override { coder.encode(QStringLiteral("frequency"), QPoint(1, 2)); }
};

TEST(StoredObjects, AnObjectThatCannotBeArchivedLeavesTheStoredOneInPlace)
{
    registerTone();
    saveCustomObject(Tone(440));
    saveCustomObject(UnarchivableTone());
    AppTestSupport::relaunch();
    const auto loaded = loadCustomObject<Tone>();
    ASSERT_TRUE(loaded) << "the good archive was not overwritten with empty data";
    EXPECT_EQ(loaded->frequency, 440);
}

// Two empty cases must both load as a null pointer: no entry under the key, and an entry whose
// bytes do not decode.
TEST(StoredObjects, NothingStoredOrBadBytesLoadAsNothing)
{
    registerTone();
    EXPECT_FALSE(loadCustomObject<Tone>());
    UserDefaults::standard().setObject(QByteArray("\x00\x01garbage", 9), Tone::userDefaultsKey());
    EXPECT_FALSE(loadCustomObject<Tone>());
}

// The second save has a null element. The test expects the earlier two-element array to remain, so
// a failed array save writes nothing under the key.
TEST(StoredObjects, ArraysAreStoredWholeOrNotAtAll)
{
    registerTone();
    const Tone low(250), high(8000);
    UserDefaultStorage::saveArrayWithKey({&low, &high}, QStringLiteral("tones"));
    UserDefaultStorage::saveArrayWithKey({&low, nullptr}, QStringLiteral("tones"));
    AppTestSupport::relaunch();

    const auto loaded = UserDefaultStorage::loadArrayWithKey(QStringLiteral("tones"));
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 2u) << "the array with a missing element was not stored";
    // Index 1 holding 8000 shows the order of the array is kept.
    EXPECT_EQ(std::dynamic_pointer_cast<Tone>(loaded->at(1))->frequency, 8000);
    EXPECT_FALSE(UserDefaultStorage::loadArrayWithKey(QStringLiteral("absent")).has_value());
}

// A map of text, qint64 and double values reads back equal. A missing file and a truncated one
// both read as an empty map. Saving a QSize returns false.
TEST(PlistFile, DictionariesRoundTripAndUnreadableFilesReadEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("props.plist"));
    const QVariantMap dictionary{{"name", "value"}, {"count", qint64(3)}, {"ratio", 0.5}};
    ASSERT_TRUE(PlistFile::saveToPlistFileAtPath(dictionary, path));
    EXPECT_EQ(PlistFile::dictionaryWithPlistFileAtPath(path), dictionary);

    EXPECT_TRUE(PlistFile::dictionaryWithPlistFileAtPath(dir.filePath(QStringLiteral("missing.plist"))).isEmpty());
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<plist><dict><key>");
    damaged.close();
    EXPECT_TRUE(PlistFile::dictionaryWithPlistFileAtPath(path).isEmpty());

    EXPECT_FALSE(PlistFile::saveToPlistFileAtPath({{"widget", QVariant::fromValue(QSize(1, 2))}}, path))
        << "a value a property list cannot hold is refused";
}

// sharedInstance is fetched again after each relaunch. The first run has no earlier version, so
// the comparison is false. After a relaunch the saved version matches. Replacing it with "0.9"
// before the next relaunch breaks only the version comparison; the build still matches.
TEST(AppVersionService, ComparesWithThePreviousRunsVersion)
{
    AppVersionService& first = AppVersionService::sharedInstance();
    EXPECT_EQ(first.currentVersionNumber(), QStringLiteral("1.0.0"));
    EXPECT_EQ(first.currentBuildNumber(), QStringLiteral("1"));
    EXPECT_FALSE(first.versionAndBuildSameAsPreviousSession()) << "a first run";

    AppTestSupport::relaunch();
    EXPECT_TRUE(AppVersionService::sharedInstance().versionAndBuildSameAsPreviousSession());

    UserDefaults::standard().setString(QStringLiteral("0.9"), QStringLiteral("AppVersionService.lastSavedVersion"));
    AppTestSupport::relaunch();
    AppVersionService& updated = AppVersionService::sharedInstance();
    EXPECT_FALSE(updated.versionSameAsPreviousSession());
    EXPECT_TRUE(updated.buildSameAsPreviousSession());
    EXPECT_EQ(updated.lastSavedVersion(), QStringLiteral("0.9"));
}

// localised returns the key unchanged when it has no translation. Of the four size names, only the
// two containing "Accessibility" are recognised.
TEST(TextHelpers, LocalisedFallsBackToTheKeyAndAccessibilitySizesAreRecognised)
{
    EXPECT_EQ(localised(QStringLiteral("locale")), QStringLiteral("en"));
    EXPECT_EQ(localised(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
    EXPECT_TRUE(isAccessibilityCategory(QStringLiteral("UICTContentSizeCategoryAccessibilityM")));
    EXPECT_TRUE(isAccessibilityCategory(QStringLiteral("UICTContentSizeCategoryAccessibilityXXXL")));
    EXPECT_FALSE(isAccessibilityCategory(QStringLiteral("UICTContentSizeCategoryXXXL")));
    EXPECT_FALSE(isAccessibilityCategory(QStringLiteral("UICTContentSizeCategoryL")));
}
