#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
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
/// back together with this run's: the stored records (with their names), the records this run
/// saved, without the ones either run deleted. The list in memory is then loaded again, so the
/// next write does not put back the rows this run rebuilt from the files.
/// Main thread only; records() hands other threads a copy.
class snmRecordsDataManager {
public:
    static constexpr auto kStoreKey = "records";

    /// The shared list, loaded on first use.
    static snmRecordsDataManager& sharedInstance();

    int itemsCount() const { return int(records_.size()); }
    /// The record at `index`, or none outside 0 .. count - 1. Changes to it are stored by
    /// saveRecords().
    std::shared_ptr<snmRecordModel> itemAtIndex(int index) const;
    /// A copy of every record, for work on another thread.
    QList<snmRecordModel> records() const;

    /// Appends the record, stores the list and counts a saved record.
    void addItem(const snmRecordModel& record);
    /// Removes the record at `index`, stores the list and counts a deleted record; false for an
    /// index out of range (nothing changes).
    bool removeItemAtIndex(int index);
    /// Empties the list and stores it; counts nothing.
    void removeAllItems();
    /// Appends records found on disk without a list entry, in order, and stores the list;
    /// counts nothing (they were saved before).
    void addRecoveredItems(const QList<snmRecordModel>& recovered);

    /// Writes every record's stored item array (snmRecordModel::storedItemArray), then the
    /// entries that are no record, under "records" and synchronises the store.
    void saveRecords();
    /// Replaces the list with the stored one.
    void loadRecords();

private:
    snmRecordsDataManager() = default;
    /// Loads the list again when the stored one changes under it; follows the store in use.
    void watchStore();

    QList<std::shared_ptr<snmRecordModel>> records_;
    QVariantList unknownEntries_;
    // The list as this manager last read or wrote it: a change notice queued from a worker's
    // synchronize() that its own later write made stale must not reload the list.
    QVariant lastStored_;
    bool writing_ = false;     // its own write is under way
    QObject storeWatch_;       // receives the store's changes on the main thread
    QPointer<UserDefaults> watchedStore_;
};
