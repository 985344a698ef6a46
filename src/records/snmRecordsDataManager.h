#pragma once
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <memory>

#include "platform/foundation/UserDefaults.h"
#include "records/snmRecordModel.h"

/// The saved records, oldest first, stored in the user-defaults store under "records" as an
/// array of record item arrays (snmRecordModel). Every change is written through at once.
/// Stored entries that are no record item array (not an array, or fewer than five values) are
/// not listed but stored again as they were, after the records.
/// Removing records leaves their files and marks them for deletion; the start-up clean-up
/// (RecordFilesCleanup) deletes them.
/// A settings file that could not be read at the start and reads again later brings its list
/// back together with this run's: the stored records (with their names, or the name this run
/// gave one of them), the records this run saved, without the ones either run deleted. The list
/// in memory is then loaded again, so the next write does not put back the rows this run rebuilt
/// from the files; listLoaded() tells the screens, which find their records again by
/// indexOfItem().
/// Main thread only; records() hands other threads a copy.
class snmRecordsDataManager : public QObject {
    Q_OBJECT
public:
    static constexpr auto kStoreKey = "records";

    /// The shared list, loaded on first use.
    static snmRecordsDataManager& sharedInstance();

    int itemsCount() const { return int(records_.size()); }
    /// The record at `index`, or none outside 0 .. count - 1. Changes to it are stored by
    /// saveRecords().
    std::shared_ptr<snmRecordModel> itemAtIndex(int index) const;
    /// Where `record` is now: the same record object, else the record with its file name (the
    /// list was loaded again meanwhile); -1 when it is gone. A record without a file name is
    /// found only as the same object.
    int indexOfItem(const snmRecordModel& record) const;
    /// A copy of every record, for work on another thread.
    QList<snmRecordModel> records() const;

    /// Appends the record, stores the list and counts a saved record.
    void addItem(const snmRecordModel& record);
    /// Removes the record at `index`, stores the list and counts a deleted record; false for an
    /// index out of range (nothing changes).
    bool removeItemAtIndex(int index);
    /// Gives the record at `index` the user's name `name` and stores the list; a settings file
    /// that reads again later keeps that name. False for an index out of range.
    bool renameItemAtIndex(int index, const QString& name);
    /// Empties the list and stores it; counts nothing.
    void removeAllItems();
    /// Appends records found on disk without a list entry, in order, and stores the list;
    /// counts nothing (they were saved before).
    void addRecoveredItems(const QList<snmRecordModel>& recovered);

    /// Writes every record's stored item array (snmRecordModel::storedItemArray), then the
    /// entries that are no record, under "records" and synchronises the store.
    void saveRecords();
    /// Replaces the list with the stored one, then emits listLoaded().
    void loadRecords();

signals:
    /// The list was replaced by the stored one: record objects and row indexes held from before
    /// are stale.
    void listLoaded();

private:
    /// The file names of the records renamed since the store in use was opened. The read-again
    /// merge reads them on the thread that writes the store; the manager fills them on the main
    /// thread.
    struct RenamedThisRun {
        QMutex mutex;
        QSet<QString> fileNames;
    };

    snmRecordsDataManager() = default;
    /// Loads the list again when the stored one changes under it; follows the store in use.
    void watchStore();

    QList<std::shared_ptr<snmRecordModel>> records_;
    QVariantList unknownEntries_;
    // The list as this manager last read or wrote it: a change notice queued from a worker's
    // synchronize() that its own later write made stale must not reload the list.
    QVariant lastStored_;
    bool writing_ = false;     // its own write is under way
    QPointer<UserDefaults> watchedStore_;
    const std::shared_ptr<RenamedThisRun> renamed_ = std::make_shared<RenamedThisRun>();
};
