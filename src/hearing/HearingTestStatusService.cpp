/*
 * Answers the main screen's hearing-test questions by handing each one to the shared data manager,
 * the notification manager or the cloud store; it keeps no state of its own.
 */
#include "hearing/HearingTestStatusService.h"

#include "hearing/HearingTestNotificationManager.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/snmHearingTestFirebaseStoreService.h"

HearingTestStatusService& HearingTestStatusService::shared()
{
    static HearingTestStatusService status;  // stateless: nothing to reset between tests
    return status;
}

void HearingTestStatusService::prepareAtLaunch()
{
    HearingTestNotificationManager::addQuestionNotificationsIfNeeded();
    HearingTestsDataManager::sharedInstance().syncRemoteStorage();
    snmHearingTestFirebaseStoreService::getResults();
}

bool HearingTestStatusService::hasStoredResults() const
{
    // The first call to sharedInstance() builds the data manager, which loads the stored list.
    return HearingTestsDataManager::sharedInstance().itemsCount() > 0;
}
