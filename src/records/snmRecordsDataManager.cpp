#include "records/snmRecordsDataManager.h"

#include <QLoggingCategory>

#include "services/snmEventManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"

Q_LOGGING_CATEGORY(lcRecords, "sonarium.records")

snmRecordsDataManager& snmRecordsDataManager::sharedInstance()
{
    return SharedInstance<snmRecordsDataManager>::get([] {
        auto* manager = new snmRecordsDataManager;
        manager->loadRecords();
        return manager;
    });
}

std::shared_ptr<snmRecordModel> snmRecordsDataManager::itemAtIndex(int index) const
{
    return index >= 0 && index < records_.size() ? records_[index] : nullptr;
}

QList<snmRecordModel> snmRecordsDataManager::records() const
{
    QList<snmRecordModel> copy;
    copy.reserve(records_.size());
    for (const auto& record : records_)
        copy.append(*record);
    return copy;
}

void snmRecordsDataManager::addItem(const snmRecordModel& record)
{
    records_.append(std::make_shared<snmRecordModel>(record));
    saveRecords();
    snmEventManager::eventOccurred(snmEventManager::RecordWasSaved);
}

bool snmRecordsDataManager::removeItemAtIndex(int index)
{
    if (index < 0 || index >= records_.size())
        return false;
    records_.removeAt(index);
    saveRecords();
    snmEventManager::eventOccurred(snmEventManager::RecordWasDeleted);
    return true;
}

void snmRecordsDataManager::removeAllItems()
{
    records_.clear();
    saveRecords();
}

void snmRecordsDataManager::saveRecords()
{
    QVariantList stored;
    for (const auto& record : std::as_const(records_)) {
        if (std::optional<QVariantList> array = record->itemArrayDescription())
            stored.append(QVariant(*array));
        else if (!record->storedForm.isEmpty())
            stored.append(QVariant(record->storedForm));
        else
            qCWarning(lcRecords) << "A record without its readings cannot be stored:" << record->fileName;
    }
    UserDefaults& store = UserDefaults::standard();
    store.setObject(stored, QString::fromLatin1(kStoreKey));
    if (!store.synchronize())
        qCWarning(lcRecords) << "The record list could not be written out; it stays in memory";
}

void snmRecordsDataManager::loadRecords()
{
    records_.clear();
    const QVariant stored = UserDefaults::standard().objectForKey(QString::fromLatin1(kStoreKey));
    if (!stored.isValid())
        return;
    for (const QVariant& item : stored.toList()) {
        if (item.typeId() != QMetaType::QVariantList) {
            qCWarning(lcRecords) << "Skipping a stored record that is not an item array:" << item;
            continue;
        }
        records_.append(std::make_shared<snmRecordModel>(snmRecordModel::initWithArray(item.toList())));
    }
}
