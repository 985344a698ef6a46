// The stored profile list: round trips through a restart and unreadable data.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ProfileTestSupport.h"
#include "engine/inputs/FakeDeviceInputDescription.h"
#include "platform/foundation/PropertyList.h"
#include "profiles/PredefinedInputProfile.h"

namespace {

using namespace ProfileTestSupport;

// Key under which the user defaults hold the whole stored profile list; the tests read and
// overwrite these bytes directly.
const QString kStorageKey = QStringLiteral("profilesStorage");

// Keeps list order, so comparing the result checks order as well as which profiles are present.
QList<qint64> ids(const QList<std::shared_ptr<InputProfile>>& profiles)
{
    QList<qint64> values;
    for (const auto& profile : profiles)
        values.append(profile->profileId());
    return values;
}

// Backups lie in the same directory as the user defaults file; only bare file names come back, so
// callers join them with that directory.
QStringList backupFiles()
{
    const QFileInfo defaults(UserDefaults::standard().filePath());
    return defaults.dir().entryList({QStringLiteral("profilesStorage.unreadable-*")}, QDir::Files);
}

TEST(ProfileStore, AFirstStartReadsAnEmptyList)
{
    EXPECT_TRUE(InputProfileStore().read().isEmpty());
}

TEST(ProfileStore, ProfilesSurviveARestartWithTheirFieldsAndOrder)
{
    {
        // The store lives only inside these braces, so it is gone before the relaunch below.
        InputProfileStore store;
        const auto first = tunedProfile(10, "Desk", headsetInput(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 4);
        // The value -1 sets only the first band, and std::nullopt leaves the profile with no main
        // gain (checked at 59).
        const auto second = tunedProfile(20, "No gain", headsetInput(), {-1}, std::nullopt);
        const auto factory = std::make_shared<PredefinedInputProfile>(
            30, "AirPods", std::make_shared<FakeDeviceInputDescription>("FakeIdAirPods", "AirPods",
                                                                         AudioSessionPortType::BluetoothHFP));
        // The profile is written as not editable, yet every profile read back is editable, so the
        // flag is not kept in storage.
        factory->setEditable(false);
        store.write({first, second, factory});
    }
    // Flushes the defaults and drops the shared instances, so the read below can see only what
    // reached the files.
    relaunch();

    const auto profiles = InputProfileStore().read();
    ASSERT_EQ(ids(profiles), (QList<qint64>{10, 20, 30}));
    EXPECT_EQ(profiles[0]->displayName(), "Desk");
    EXPECT_EQ(profiles[0]->inputDevice()->portId(), Ports::headset().UID);
    EXPECT_EQ(corrections(*profiles[0]), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(profiles[0]->mainGain()->fixValue(), 4);
    EXPECT_FALSE(profiles[1]->mainGain());
    EXPECT_TRUE(std::dynamic_pointer_cast<PredefinedInputProfile>(profiles[2]));
    for (const auto& profile : profiles)
        EXPECT_TRUE(profile->editable()) << "not stored; every read profile is editable";
    // A readable archive never causes a backup.
    EXPECT_TRUE(backupFiles().isEmpty());
}

TEST(ProfileStore, OneCorruptEntryKeepsTheOthersAndItsDataIsBackedUpBeforeTheNextWrite)
{
    InputProfileStore().write({tunedProfile(1, "one", headsetInput(), {1}, 1),
                               tunedProfile(2, "two", headsetInput(), {2}, 2),
                               tunedProfile(3, "three", headsetInput(), {3}, 3)});
    // Damage the middle entry: its input description loses its port identifier.
    const QByteArray good = UserDefaults::standard().dataForKey(kStorageKey);
    // toMap and toList return copies, so each edited level below has to be assigned back into its
    // parent, from the inside out.
    QVariantMap root = PropertyList::parse(good)->toMap();
    QVariantList entries = root["profiles"].toList();
    QVariantMap middle = entries[1].toMap();
    QVariantMap input = middle["inputDevice"].toMap();
    input.remove("portId");
    middle["inputDevice"] = input;
    entries[1] = middle;
    root["profiles"] = entries;
    const QByteArray damaged = *PropertyList::serialize(root, PropertyList::Format::Binary);
    UserDefaults::standard().setObject(damaged, kStorageKey);
    relaunch();

    InputProfilesService& service = InputProfilesService::sharedService();
    // The service skips the damaged entry and keeps the other two in their stored order.
    EXPECT_EQ(ids(service.profiles()), (QList<qint64>{1, 3}));
    EXPECT_EQ(UserDefaults::standard().dataForKey(kStorageKey), damaged) << "reading changes nothing stored";

    // The first write after unreadable data copies the old bytes to a backup file before replacing
    // them.
    service.addProfile(tunedProfile(4, "four", headsetInput(), {}, 0));
    const QStringList backups = backupFiles();
    ASSERT_EQ(backups.size(), 1);
    QFile backup(QFileInfo(UserDefaults::standard().filePath()).dir().filePath(backups.first()));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), damaged);
    EXPECT_EQ(service.storeBackupPath(), backup.fileName());

    // A second write finds the backup already made and makes no new one.
    service.addProfile(tunedProfile(5, "five", headsetInput(), {}, 0));
    EXPECT_EQ(backupFiles().size(), 1) << "backed up once";
    relaunch();
    // Entry 2 is gone for good, because the writes stored only the profiles that were readable.
    EXPECT_EQ(ids(InputProfileStore().read()), (QList<qint64>{1, 3, 4, 5}));
}

TEST(ProfileStore, UnreadableDataReadsEmptyAndIsBackedUpWhenReplaced)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    // Three kinds of bad data: bytes that are not an archive, an archive of some other class, and
    // a storage archive whose class name has been changed.
    const Case cases[] = {
        {"unrelated bytes", QByteArray("not an archive")},
        {"an archive of another class", KeyedArchiver::archivedData(SoundTuneBandModel(30, 1, 0))},
        {"a class outside the allow-list", KeyedArchiver::archivedData(InputProfilesStorage({})).replace(
                                               "InputProfilesStorage", "InputProfilesStorageX")},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh launch and no backups, so the count of one at 124 belongs
        // to this case alone.
        relaunch();
        for (const QString& file : backupFiles())
            QFile::remove(QFileInfo(UserDefaults::standard().filePath()).dir().filePath(file));
        UserDefaults::standard().setObject(c.data, kStorageKey);

        InputProfileStore store;
        EXPECT_TRUE(store.read().isEmpty()) << c.name;
        store.write({tunedProfile(9, "new", headsetInput(), {}, 0)});
        EXPECT_EQ(backupFiles().size(), 1) << c.name;
        // A new store reads back the archive that replaced the bad data.
        EXPECT_EQ(ids(InputProfileStore().read()), QList<qint64>{9}) << c.name << ": replaced by a valid archive";
    }
}

}  // namespace
