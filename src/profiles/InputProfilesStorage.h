#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

#include <memory>

#include "profiles/InputProfile.h"

/// The archived container of the user's microphone profiles: one keyed archive under the
/// user-defaults key "profilesStorage", root class InputProfilesStorage with the list under
/// "profiles". A storage object is made for one read or one write.
/// Threads: main thread.
class InputProfilesStorage final : public Archivable {
public:
    explicit InputProfilesStorage(QList<std::shared_ptr<InputProfile>> profiles);

    const QList<std::shared_ptr<InputProfile>>& profiles() const { return profiles_; }
    void setProfiles(QList<std::shared_ptr<InputProfile>> profiles) { profiles_ = std::move(profiles); }
    /// Entries of the decoded archive that could not be read as profiles (left out of
    /// profiles()); not archived.
    int unreadableEntries() const { return unreadableEntries_; }

    /// Decodes the list profile by profile: an entry that is no readable profile is logged and
    /// left out, the others are kept. nullptr when "profiles" is not a list.
    static std::shared_ptr<InputProfilesStorage> initWithCoder(const KeyedDecoder& coder);

    QString archiveClassName() const override;
    void encodeWithCoder(KeyedEncoder& coder) const override;

    /// The classes a stored profile archive may contain.
    static const QStringList& allowedClasses();

private:
    QList<std::shared_ptr<InputProfile>> profiles_;
    int unreadableEntries_ = 0;
};

/// Reads the stored profile list and writes it back whole.
///
/// Stored data that cannot be read in full (bad bytes, another root class, an entry that is no
/// profile) is never lost: the readable profiles are used, and before the first write replaces
/// the data, its bytes are copied to a backup file beside the user-defaults file
/// ("profilesStorage.unreadable-<time>"). When that copy fails the write is skipped (logged), so
/// the stored data stays as it was.
/// Threads: main thread.
class InputProfileStore {
public:
    /// The stored list; empty when nothing readable is stored.
    QList<std::shared_ptr<InputProfile>> read();
    /// Replaces the stored list with `profiles` and writes the store out at once. Failures are
    /// logged; the caller's list stays as it is.
    void write(const QList<std::shared_ptr<InputProfile>>& profiles);

    /// Where unreadable data was backed up by the last write; empty when none was.
    QString backupPath() const { return backupPath_; }

private:
    bool backUpUnreadableData();

    QByteArray unreadableData_;
    QString backupPath_;
};
