/*
 * Keeps the finished hearing tests in memory as one shared list and writes the whole list to the
 * user-defaults store as a keyed archive after each change. The constructor registers the archive
 * classes before loading. addItem and removeItemAtIndex save right after they change the list.
 * addItem and syncRemoteStorage send results to the cloud store with the stored user info.
 */
#include "hearing/HearingTestsDataManager.h"

#include <QLoggingCategory>

#include "services/UserDefaultStored.h"
#include "hearing/HearingTestArchiveClasses.h"
#include "hearing/UserInfoModel.h"
#include "hearing/snmHearingTestFirebaseStoreService.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"

namespace {
Q_LOGGING_CATEGORY(lcHearingStore, "sonarium.hearing.store")
}

HearingTestsDataManager::HearingTestsDataManager()
{
    // This must come before loadRecords(): until the classes are registered, the stored archive
    // cannot be decoded into results.
    HearingTestArchiveClasses::registerAll();
    loadRecords();
}

HearingTestsDataManager& HearingTestsDataManager::sharedInstance()
{
    return SharedInstance<HearingTestsDataManager>::get([] { return new HearingTestsDataManager(); });
}

bool HearingTestsDataManager::hasData()
{
    return sharedInstance().itemsCount() > 0;
}

void HearingTestsDataManager::loadRecords()
{
    results_.clear();
    const QString key = QString::fromLatin1(kResultsKey);
    const auto stored = UserDefaultStorage::loadArrayWithKey(key);
    // A missing key and an unreadable archive both give no array here. Only the store's own key
    // check tells them apart, so only the unreadable case is logged.
    if (!stored) {
        if (UserDefaults::standard().hasStoredValue(key))
            qCWarning(lcHearingStore) << "The stored hearing-test results cannot be read; starting with none";
        return;
    }
    for (const auto& object : *stored) {
        // Objects of any other class are dropped without a log, so results_ only ever holds
        // results.
        if (auto result = std::dynamic_pointer_cast<HearingTestResultsModel>(object))
            results_.push_back(std::move(result));
    }
}

void HearingTestsDataManager::saveItems()
{
    // These are raw pointers into results_; they are only used for the length of the save call.
    std::vector<const Archivable*> objects;
    objects.reserve(results_.size());
    for (const HearingTestResult& result : results_)
        objects.push_back(result.get());
    UserDefaultStorage::saveArrayWithKey(objects, QString::fromLatin1(kResultsKey));
}

void HearingTestsDataManager::addItem(const std::shared_ptr<Archivable>& object)
{
    auto result = std::dynamic_pointer_cast<HearingTestResultsModel>(object);
    if (!result)
        return;
    snmHearingTestFirebaseStoreService::sendResultsToFirebase(result, *UserInfoModel::loadUserInfo());
    results_.push_back(std::move(result));
    saveItems();
}

HearingTestResult HearingTestsDataManager::itemAtIndex(qint64 index) const
{
    if (index < 0 || index >= qint64(results_.size()))
        return nullptr;
    return results_[size_t(index)];
}

bool HearingTestsDataManager::removeItemAtIndex(qint64 index)
{
    if (index < 0 || index >= qint64(results_.size()))
        return false;
    results_.erase(results_.begin() + index);
    saveItems();
    return true;
}

void HearingTestsDataManager::syncRemoteStorage()
{
    UserDefaults& store = UserDefaults::standard();
    const QString key = QString::fromLatin1(kHistorySyncKey);
    // With no history there is nothing to upload, so the flag is set at once. Later results reach
    // the cloud only through addItem.
    if (results_.empty()) {
        store.setBool(true, key);
        store.synchronize();
        return;
    }
    if (store.boolForKey(key))
        return;
    snmHearingTestFirebaseStoreService::sendResultsArrayToFirebase(results_, *UserInfoModel::loadUserInfo());
}
