#include "hearing/HearingTestsDataManager.h"

#include "platform/foundation/UserDefaults.h"

HearingTestsDataManager& HearingTestsDataManager::sharedInstance()
{
    static HearingTestsDataManager manager;  // stateless: results live in the store
    return manager;
}

bool HearingTestsDataManager::hasData()
{
    return sharedInstance().itemsCount() > 0;
}

int HearingTestsDataManager::itemsCount() const
{
    return int(UserDefaults::standard().arrayForKey(QString::fromLatin1(kResultsKey)).size());
}
