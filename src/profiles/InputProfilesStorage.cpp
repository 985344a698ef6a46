/*
 * Reads and writes the user's microphone profiles as one keyed archive in user defaults.
 * InputProfilesStorage is the archive root: encodeWithCoder writes the list under "profiles", and
 * initWithCoder, registered with ArchiveRegistry during static initialisation, decodes it entry by
 * entry and counts the entries it cannot read. InputProfileStore::read keeps the stored bytes when
 * the archive or any entry is unreadable. The next write first copies those bytes to a timestamped
 * backup file and only then replaces the stored data, and it skips the write when that backup
 * fails.
 */
#include "profiles/InputProfilesStorage.h"

#include <QDateTime>
#include <QFileInfo>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "profiles/ProfilesLog.h"

namespace {

const QString kStorageKey = QStringLiteral("profilesStorage");
const QString kProfilesKey = QStringLiteral("profiles");

// Runs once during static initialisation so the archiver has a factory for the root class name
// "InputProfilesStorage" when decoding; the bool only exists to trigger the registration.
const bool storageClassRegistered = [] {
    ArchiveRegistry::registerClass(QStringLiteral("InputProfilesStorage"), [](const KeyedDecoder& coder) {
        return std::shared_ptr<Archivable>(InputProfilesStorage::initWithCoder(coder));
    });
    return true;
}();

}  // namespace

InputProfilesStorage::InputProfilesStorage(QList<std::shared_ptr<InputProfile>> profiles)
    : profiles_(std::move(profiles))
{
}

const QStringList& InputProfilesStorage::allowedClasses()
{
    // Passed to the unarchiver by read() and handed on to each entry's unarchiveDictionary call,
    // so a class that can appear inside a stored profile has to be listed here.
    static const QStringList classes{QStringLiteral("InputProfilesStorage"),   QStringLiteral("InputProfile"),
                                     QStringLiteral("PredefinedInputProfile"), QStringLiteral("SoundTuneBandModel"),
                                     QStringLiteral("MainGainTuneModel"),      QStringLiteral("DeviceInputDescription"),
                                     QStringLiteral("FakeDeviceInputDescription")};
    return classes;
}

std::shared_ptr<InputProfilesStorage> InputProfilesStorage::initWithCoder(const KeyedDecoder& coder)
{
    const QVariant entries = coder.decode(kProfilesKey);
    // A missing key or any other type under "profiles" makes the whole storage unreadable, and
    // read() then keeps the bytes for a backup.
    if (entries.metaType().id() != QMetaType::QVariantList)
        return nullptr;
    QList<std::shared_ptr<InputProfile>> profiles;
    int unreadable = 0;
    const QVariantList list = entries.toList();
    // Each entry is unarchived on its own, so a bad entry costs only itself: with three stored
    // entries where the second is unreadable, profiles holds two and unreadable is 1.
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto profile = std::dynamic_pointer_cast<InputProfile>(
            KeyedArchiver::unarchiveDictionary(list[i].toMap(), coder.allowedClasses()));
        if (!profile) {
            qCWarning(lcProfiles) << "Stored microphone profile" << i << "cannot be read; it is left out";
            ++unreadable;
            continue;
        }
        profiles.append(std::move(profile));
    }
    auto storage = std::make_shared<InputProfilesStorage>(std::move(profiles));
    // Set after construction because the count is not archived; read() keeps the original bytes
    // when it is above zero.
    storage->unreadableEntries_ = unreadable;
    return storage;
}

QString InputProfilesStorage::archiveClassName() const
{
    return QStringLiteral("InputProfilesStorage");
}

void InputProfilesStorage::encodeWithCoder(KeyedEncoder& coder) const
{
    // The raw pointers stay valid only while profiles_ holds the shared pointers, which covers
    // this call.
    std::vector<const Archivable*> objects;
    for (const auto& profile : profiles_)
        objects.push_back(profile.get());
    coder.encodeObjects(kProfilesKey, objects);
}

QList<std::shared_ptr<InputProfile>> InputProfileStore::read()
{
    const QByteArray data = UserDefaults::standard().dataForKey(kStorageKey);
    // Nothing stored yet is not an error and leaves unreadableData_ as it was.
    if (data.isEmpty())
        return {};
    const auto storage =
        KeyedArchiver::unarchiveObjectOfClass<InputProfilesStorage>(data, InputProfilesStorage::allowedClasses());
    if (!storage) {
        qCCritical(lcProfiles) << "The stored microphone profiles cannot be read; they are kept until the next save"
                                  " backs them up";
        unreadableData_ = data;
        return {};
    }
    // Partly readable data is kept too, because writing back only the readable profiles would drop
    // the unreadable entries for good.
    if (storage->unreadableEntries() > 0)
        unreadableData_ = data;
    return storage->profiles();
}

void InputProfileStore::write(const QList<std::shared_ptr<InputProfile>>& profiles)
{
    // A pending backup must succeed first; when it fails, returning leaves the stored data
    // untouched and unreadableData_ set, so the next write tries the backup again.
    if (!unreadableData_.isEmpty() && !backUpUnreadableData())
        return;
    // Empty data means archiving failed; nothing is stored, but a backup made just above stays
    // done.
    const QByteArray data = KeyedArchiver::archivedData(InputProfilesStorage(profiles));
    if (data.isEmpty()) {
        qCWarning(lcProfiles) << "The microphone profiles could not be archived; nothing is written";
        return;
    }
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(data, kStorageKey);
    defaults.synchronize();
}

bool InputProfileStore::backUpUnreadableData()
{
    // The file sits beside the user-defaults file and is named with the UTC time to the
    // millisecond, so repeated backups do not share a name unless made within the same
    // millisecond.
    const QString folder = QFileInfo(UserDefaults::standard().filePath()).absolutePath();
    const QString path = folder + QStringLiteral("/profilesStorage.unreadable-")
                       + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (!FileSystem::writeFileAtomically(path, unreadableData_)) {
        qCCritical(lcProfiles).noquote() << "The unreadable microphone profiles could not be backed up to" << path
                                         << "; the stored profiles are left unchanged";
        return false;
    }
    qCWarning(lcProfiles).noquote() << "The unreadable microphone profiles were backed up to" << path;
    // Cleared only after a successful copy, so the data is backed up once and later writes go
    // straight to the store.
    unreadableData_.clear();
    backupPath_ = path;
    return true;
}
