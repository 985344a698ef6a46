/*
 * Keeps the record list as shared pointers in memory and writes the whole list to the
 * user-defaults store after each change. Stored entries it could not read are appended after the
 * records. Two read-again merges are registered on first use: one joins the record lists, the
 * other joins the deletion marks. A rename notes the record's file name in renamed_, which is
 * shared with the merge under its mutex, so the merge keeps this run's name. watchStore reloads
 * the list, emitting listLoaded, when the stored list changes other than by this manager's own
 * write.
 */
#include "records/snmRecordsDataManager.h"

#include <QHash>
#include <QLoggingCategory>

#include "services/snmEventManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"
#include "records/RecordFilesCleanup.h"

Q_LOGGING_CATEGORY(lcRecords, "sonarium.records")

namespace {
/// Every record item array, of any version, holds at least peak, max, avg, date and length.
constexpr qsizetype kMinimumItemCount = 5;

bool isRecordItemArray(const QVariant& entry)
{
    // An array with fewer than five items is kept as an unknown entry rather than read as a
    // record.
    return entry.typeId() == QMetaType::QVariantList && entry.toList().size() >= kMinimumItemCount;
}

/// The file names either run marked for deletion, each once.
QStringList deletionMarksOfBothRuns(const QVariantMap& stored, const QVariantMap& thisRun)
{
    const QString marksKey = QString::fromLatin1(RecordFilesCleanup::kMarksKey);
    // Stored marks come first; removeDuplicates keeps the first of each repeated name.
    QStringList marks = stored.value(marksKey).toStringList() + thisRun.value(marksKey).toStringList();
    marks.removeDuplicates();
    return marks;
}

QString fileNameOf(const QVariant& entry)
{
    // A non-record entry gives an empty name. The merge then keeps it from the stored list but
    // never adds it from this run's.
    return isRecordItemArray(entry) ? snmRecordModel::initWithArray(entry.toList()).fileName : QString();
}

/// The list from a settings file that reads again (`stored`) and this run's (`thisRun`), both
/// whole stores: every stored entry, then this run's records the stored list lacks, leaving out
/// records either marked for deletion. A stored record that this run renamed (`renamed`: file
/// names) takes this run's name.
QVariant mergeRecordListsReadAgain(const QVariantMap& stored, const QVariantMap& thisRun, const QSet<QString>& renamed)
{
    const QStringList deleted = deletionMarksOfBothRuns(stored, thisRun);
    const QString storeKey = QString::fromLatin1(snmRecordsDataManager::kStoreKey);
    QHash<QString, QString> thisRunsNames;
    // Only this run's records whose file names were renamed here take part. The last such entry
    // for a name wins.
    for (const QVariant& entry : thisRun.value(storeKey).toList())
        if (const QString fileName = fileNameOf(entry); !fileName.isEmpty() && renamed.contains(fileName))
            thisRunsNames.insert(fileName, snmRecordModel::initWithArray(entry.toList()).recordName);
    QVariantList merged;
    QStringList listed;
    // The stored order is kept, and this run's new records follow. For example, stored [A, B] with
    // this run [A renamed "X", C] and B marked gives [A named "X", C].
    for (const QVariant& entry : stored.value(storeKey).toList()) {
        const QString fileName = fileNameOf(entry);
        if (!fileName.isEmpty() && deleted.contains(fileName))
            continue;
        listed.append(fileName);
        if (thisRunsNames.contains(fileName)) {
            snmRecordModel record = snmRecordModel::initWithArray(entry.toList());
            record.recordName = thisRunsNames.value(fileName);
            // Rebuilt through storedItemArray, so values this record could not read are written
            // back too.
            merged.append(QVariant(record.storedItemArray()));
        } else {
            merged.append(entry);
        }
    }
    for (const QVariant& entry : thisRun.value(storeKey).toList()) {
        const QString fileName = fileNameOf(entry);
        // A record already listed is skipped, so this run's copy never duplicates a stored one.
        if (!fileName.isEmpty() && !listed.contains(fileName) && !deleted.contains(fileName))
            merged.append(entry);
    }
    return merged;
}
}  // namespace

snmRecordsDataManager& snmRecordsDataManager::sharedInstance()
{
    return SharedInstance<snmRecordsDataManager>::get([] {
        auto* manager = new snmRecordsDataManager;
        UserDefaults::setReadAgainMerge(QString::fromLatin1(kStoreKey),
                                        [renamed = manager->renamed_](const QVariantMap& stored, const QVariantMap& thisRun) {
                                            QMutexLocker lock(&renamed->mutex);
                                            return mergeRecordListsReadAgain(stored, thisRun, renamed->fileNames);
                                        });
        UserDefaults::setReadAgainMerge(QString::fromLatin1(RecordFilesCleanup::kMarksKey),
                                        [](const QVariantMap& stored, const QVariantMap& thisRun) {
                                            return QVariant(deletionMarksOfBothRuns(stored, thisRun));
                                        });
        // Loaded after both merges are registered, so a read-again during the first load is
        // already merged.
        manager->loadRecords();
        return manager;
    });
}

std::shared_ptr<snmRecordModel> snmRecordsDataManager::itemAtIndex(int index) const
{
    // Out of range gives an empty pointer rather than failing.
    return index >= 0 && index < records_.size() ? records_[index] : nullptr;
}

int snmRecordsDataManager::indexOfItem(const snmRecordModel& record) const
{
    // Identity is tried first. After a reload the objects are new, so the file name is the
    // fallback.
    for (int i = 0; i < records_.size(); ++i)
        if (records_[i].get() == &record)
            return i;
    // Empty file names would match any other nameless record, so such records are found only by
    // identity.
    if (record.fileName.isEmpty())
        return -1;
    for (int i = 0; i < records_.size(); ++i)
        if (records_[i]->fileName == record.fileName)
            return i;
    return -1;
}

QList<snmRecordModel> snmRecordsDataManager::records() const
{
    QList<snmRecordModel> copy;
    copy.reserve(records_.size());
    // Values are copied, so another thread never shares a record object with the list.
    for (const auto& record : records_)
        copy.append(*record);
    return copy;
}

void snmRecordsDataManager::addItem(const snmRecordModel& record)
{
    // The list stores its own copy, so the caller's object is found by indexOfItem only through
    // its file name.
    records_.append(std::make_shared<snmRecordModel>(record));
    saveRecords();
    snmEventManager::eventOccurred(snmEventManager::RecordWasSaved);
}

bool snmRecordsDataManager::removeItemAtIndex(int index)
{
    if (index < 0 || index >= records_.size())
        return false;
    // Files are marked before the row goes. They stay on disk until the start-up clean-up.
    RecordFilesCleanup::markForDeletion({records_[index]->fileName});
    records_.removeAt(index);
    saveRecords();
    snmEventManager::eventOccurred(snmEventManager::RecordWasDeleted);
    return true;
}

bool snmRecordsDataManager::renameItemAtIndex(int index, const QString& name)
{
    if (index < 0 || index >= records_.size())
        return false;
    // Noted before the write, which may merge a settings file that reads again, and after
    // watchStore(), which forgets the renames made in another store.
    watchStore();
    {
        QMutexLocker lock(&renamed_->mutex);
        // Keyed by file name, the key the merge matches on. An empty name is noted too but never
        // matched there.
        renamed_->fileNames.insert(records_[index]->fileName);
    }
    records_[index]->recordName = name;
    saveRecords();
    return true;
}

void snmRecordsDataManager::removeAllItems()
{
    QStringList fileNames;
    for (const auto& record : std::as_const(records_))
        fileNames.append(record->fileName);
    RecordFilesCleanup::markForDeletion(fileNames);
    records_.clear();
    saveRecords();
}

void snmRecordsDataManager::addRecoveredItems(const QList<snmRecordModel>& recovered)
{
    for (const snmRecordModel& record : recovered)
        records_.append(std::make_shared<snmRecordModel>(record));
    saveRecords();
}

void snmRecordsDataManager::watchStore()
{
    UserDefaults& store = UserDefaults::standard();
    if (watchedStore_ == &store)
        return;
    if (watchedStore_)
        QObject::disconnect(watchedStore_, nullptr, this, nullptr);
    watchedStore_ = &store;
    {
        // Renames belong to the store they were made in (a test's relaunch opens another).
        QMutexLocker lock(&renamed_->mutex);
        renamed_->fileNames.clear();
    }
    QObject::connect(&store, &UserDefaults::valueChanged, this, [this](const QString& key) {
        // A reload needs a change to "records" that is not this manager's own write and that
        // differs from lastStored_. A notice queued before a later own write finds the current
        // value equal to lastStored_ and does nothing.
        if (!writing_ && key == QLatin1String(kStoreKey)
            && UserDefaults::standard().objectForKey(QString::fromLatin1(kStoreKey)) != lastStored_) {
            qCWarning(lcRecords) << "The stored record list changed (the settings file reads again): loaded again";
            loadRecords();
        }
    });
}

void snmRecordsDataManager::saveRecords()
{
    QVariantList stored;
    for (const auto& record : std::as_const(records_))
        stored.append(QVariant(record->storedItemArray()));
    // Unknown entries always follow the records, whatever their original positions.
    stored.append(unknownEntries_);
    UserDefaults& store = UserDefaults::standard();
    watchStore();
    // Set around the write, so a change notice emitted during setObject is ignored.
    writing_ = true;
    store.setObject(stored, QString::fromLatin1(kStoreKey));
    writing_ = false;
    // The value is read back, not taken from `stored`, so the comparison in watchStore uses the
    // form objectForKey returns.
    lastStored_ = store.objectForKey(QString::fromLatin1(kStoreKey));
    // A failed synchronize is only logged; the list in memory stays as it is.
    if (!store.synchronize())
        qCWarning(lcRecords) << "The record list could not be written out; it stays in memory";
}

void snmRecordsDataManager::loadRecords()
{
    // Both lists are cleared first, so a reload never keeps rows from before.
    records_.clear();
    unknownEntries_.clear();
    watchStore();
    const QVariant stored = UserDefaults::standard().objectForKey(QString::fromLatin1(kStoreKey));
    // Set before any change notice can arrive, so the manager's own reading causes no reload.
    lastStored_ = stored;
    for (const QVariant& item : stored.toList()) {
        if (!isRecordItemArray(item)) {
            qCWarning(lcRecords) << "A stored entry is no record item array; it is kept as it is:" << item;
            unknownEntries_.append(item);
            continue;
        }
        records_.append(std::make_shared<snmRecordModel>(snmRecordModel::initWithArray(item.toList())));
    }
    // Emitted on every load, the first included.
    emit listLoaded();
}
