/*
 * Keeps the recorded places as an in-memory list mirrored into the user-defaults store. The shared
 * instance loads the stored item arrays when it is created, and each add or remove rewrites the
 * whole list under kStoreKey. Index lookups give none outside the list. nearestLocation scans
 * every place for the one closest in time to a reference, within a bound.
 */
#include "records/snmRecordsLocationDataManager.h"

#include <QLoggingCategory>

#include <cmath>

#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"

Q_LOGGING_CATEGORY(lcRecordPlaces, "sonarium.records.places")

snmRecordsLocationDataManager& snmRecordsLocationDataManager::sharedInstance()
{
    return SharedInstance<snmRecordsLocationDataManager>::get([] {
        auto* manager = new snmRecordsLocationDataManager;
        manager->loadRecords();
        return manager;
    });
}

std::optional<snmRecordLocationModel> snmRecordsLocationDataManager::itemAtIndex(int index) const
{
    if (index < 0 || index >= records_.size())
        return std::nullopt;
    return records_[index];
}

void snmRecordsLocationDataManager::addItem(const snmRecordLocationModel& location)
{
    records_.append(location);
    saveRecords();
}

bool snmRecordsLocationDataManager::removeItemAtIndex(int index)
{
    if (index < 0 || index >= records_.size())
        return false;
    records_.removeAt(index);
    saveRecords();
    return true;
}

void snmRecordsLocationDataManager::saveRecords()
{
    QVariantList stored;
    for (const snmRecordLocationModel& location : std::as_const(records_))
        stored.append(QVariant(location.itemArrayDescription()));
    UserDefaults& store = UserDefaults::standard();
    store.setObject(stored, QString::fromLatin1(kStoreKey));
    // A failed flush only logs. records_ keeps the change, so memory and store differ until a
    // later save succeeds.
    if (!store.synchronize())
        qCWarning(lcRecordPlaces) << "The recorded places could not be written out; they stay in memory";
}

void snmRecordsLocationDataManager::loadRecords()
{
    records_.clear();
    for (const QVariant& item : UserDefaults::standard().arrayForKey(QString::fromLatin1(kStoreKey))) {
        const QVariantList array = item.toList();
        // Short arrays are still appended as they are. The warning counts the missing values: a
        // one-element array logs "lacks 2".
        if (array.size() < 3)
            qCWarning(lcRecordPlaces) << "A stored place lacks" << 3 - array.size() << "of its values:" << item;
        records_.append(snmRecordLocationModel::initWithArray(array));
    }
}

std::optional<snmRecordLocationModel> snmRecordsLocationDataManager::nearestLocation(const QDateTime& reference,
                                                                                     double boundSeconds) const
{
    std::optional<snmRecordLocationModel> nearest;
    // Starting at the bound means a difference equal to or above it never wins.
    double best = boundSeconds;
    for (const snmRecordLocationModel& location : records_) {
        // Places lacking a date or either coordinate are skipped.
        if (!location.locationDate || !location.latitude || !location.longitude)
            continue;
        // msecsTo is signed. Dividing by 1000.0 and taking abs gives seconds on either side: a
        // place 90 500 ms before the reference gives 90.5.
        const double difference = std::abs(location.locationDate->msecsTo(reference) / 1000.0);
        if (difference < best) {
            best = difference;
            nearest = location;
        }
    }
    return nearest;
}
