#include "records/snmRecordsDataManager.h"

#include <QLoggingCategory>

#include "platform/foundation/UserDefaults.h"

Q_LOGGING_CATEGORY(lcRecords, "sonarium.records")

snmRecordsDataManager& snmRecordsDataManager::sharedInstance()
{
    static snmRecordsDataManager manager;  // stateless: the list lives in the store
    return manager;
}

bool snmRecordsDataManager::addItem(const QVariantList& item)
{
    if (item.size() != 8 && item.size() != 9) {
        qCWarning(lcRecords) << "Record with" << item.size() << "items refused";
        return false;
    }
    QVariantList records = UserDefaults::standard().arrayForKey(QString::fromLatin1(kStoreKey));
    records.append(QVariant(item));
    UserDefaults::standard().setObject(records, QString::fromLatin1(kStoreKey));
    UserDefaults::standard().synchronize();
    return true;
}

int snmRecordsDataManager::itemsCount() const
{
    return int(UserDefaults::standard().arrayForKey(QString::fromLatin1(kStoreKey)).size());
}

QVariantList snmRecordsDataManager::itemAtIndex(int index) const
{
    const QVariantList records = UserDefaults::standard().arrayForKey(QString::fromLatin1(kStoreKey));
    return index >= 0 && index < records.size() ? records.at(index).toList() : QVariantList();
}

QString snmRecordsDataManager::fileNameAtIndex(int index) const
{
    return itemAtIndex(index).value(5).toString();
}
