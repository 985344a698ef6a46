#pragma once
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

/// The user-defaults store: one property-list file of typed values (strings, 64-bit integers,
/// reals, booleans, dates, data, arrays, dictionaries) plus registered defaults that answer for
/// keys never written.
///
/// Reads and writes go to memory under a lock, from any thread; a store without a parent lives
/// on the main thread, even when a worker made it, and its coalesced flushes run there.
/// Writes are flushed coalesced
/// (shortly after the last change), at once on synchronize() and when the application quits,
/// through a temporary file, fsync and rename, so a crash mid-write leaves the previous file.
/// The previous good file is kept beside it as "<file>.bak". A file that was read and does not
/// parse is corrupt: it is moved aside as "<file>.corrupt-<timestamp>" with a logged error and
/// the store starts empty (falling back to the backup when that one loads). A file that exists
/// but cannot be opened or read (permissions, a transient error) is left in place with a logged
/// error: the store answers defaults and writes nothing over it until it reads again. Then it is
/// copied aside as "<file>.unreadable-<timestamp>" and its values come back over the ones this run
/// rebuilt from defaults meanwhile (those fill only the keys the file lacks), so names and dates
/// the file held are never written over; a key with a read-again merge (setReadAgainMerge) keeps
/// both the file's value and what this run added or changed since. valueChanged() then tells of
/// every key whose value came back different. The file is private to the user (0600, folder 0700).
class UserDefaults : public QObject {
    Q_OBJECT
public:
    /// The application's store, at AppDataLocation/Preferences/com.sonarium.app.plist.
    static UserDefaults& standard();
    static void resetStandardForTesting();

    /// A store over `filePath` (tests use this to simulate a relaunch on the same file).
    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);
    ~UserDefaults() override;

    QString filePath() const { return filePath_; }

    /// Stored value, else registered default, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;        ///< "" when absent or not a string
    qint64 integerForKey(const QString& key) const;        ///< 0 when absent or NaN; converts numbers/strings, saturating
    double doubleForKey(const QString& key) const;         ///< 0 when absent
    bool boolForKey(const QString& key) const;             ///< false when absent; "YES"/"1"/"true" count
    QByteArray dataForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    /// The value of `key` when `isUsable` accepts it. A value it refuses (a wrong type or out of
    /// range, from an older version or a hand-edited file) gives `fallback` instead, with a
    /// logged warning, and is replaced by `fallback` in the store (removed when `fallback` is
    /// invalid) so it is repaired once. A missing key answers `fallback` and stores nothing.
    /// Any thread.
    QVariant validatedObjectForKey(const QString& key, const std::function<bool(const QVariant&)>& isUsable,
                                   const QVariant& fallback);
    /// True only when the key was written (registered defaults do not count).
    bool hasStoredValue(const QString& key) const;

    /// Stores `value` (an invalid QVariant removes the key). Values a property list cannot
    /// carry are refused with a logged error.
    void setObject(const QVariant& value, const QString& key);
    void setString(const QString& value, const QString& key) { setObject(value, key); }
    void setInteger(qint64 value, const QString& key) { setObject(value, key); }
    void setDouble(double value, const QString& key) { setObject(value, key); }
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void removeObject(const QString& key) { setObject(QVariant(), key); }

    /// Brings a key's value together when a file that could not be read reads again: answers
    /// the value kept from the file's values (`stored`) and this run's (`thisRun`), both whole.
    using ReadAgainMerge = std::function<QVariant(const QVariantMap& stored, const QVariantMap& thisRun)>;
    /// Sets the merge of `key` for every store of the process. Keys without one keep the file's
    /// value. The merge runs with the store locked, so it must not use a store.
    static void setReadAgainMerge(const QString& key, ReadAgainMerge merge);

    /// Adds answers for keys that have no stored value; never written to the file.
    void registerDefaults(const QVariantMap& defaults);

    /// Writes pending changes now. Answers false (and logs) when the write failed.
    bool synchronize();

    /// Every stored key and value (not the registered defaults).
    QVariantMap dictionaryRepresentation() const;

signals:
    /// Emitted (on the writer's thread) after a key's stored value changed.
    void valueChanged(const QString& key);

private:
    void load();
    void scheduleFlush();
    /// Called with mutex_ held while the file could not be read: reads it again, answers false
    /// while it still cannot be read; once it reads, keeps it aside and takes its values back,
    /// adding to `changedKeys` every key whose value that changed.
    bool adoptFileThatReadsAgain(QStringList& changedKeys);

    /// Which file a path names and its state: equal identities mean the same, unchanged file.
    struct StoredFileIdentity {
        uint64_t device = 0, inode = 0;
        int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
        friend bool operator==(const StoredFileIdentity&, const StoredFileIdentity&) = default;
    };
    static std::optional<StoredFileIdentity> storedFileIdentity(const QString& path);

    const QString filePath_;
    std::optional<StoredFileIdentity> lastWritten_;  // the file as this store last wrote it; under writeMutex_
    mutable QMutex mutex_;  // guards values_, defaults_, dirty_
    QMutex writeMutex_;     // serialises file writes so an older snapshot never lands last
    QVariantMap values_;
    QVariantMap defaults_;
    bool dirty_ = false;
    bool fileUnreadable_ = false;  // guarded by mutex_
    std::atomic<bool> flushRequested_{false};  // a flush request is on its way to the store's thread
    QTimer flushTimer_;
};
