/*
 * Decides which step follows the tones and carries out the silent ending. afterTestFinished and
 * afterNotificationQuestion turn stored state and two flags into a Next value, and segueFor turns
 * that value into a segue identifier. For ExportSilentlyAndEnd the caller runs
 * exportLastTestAudiogram and then endFlow. The export reads the last item of the shared results
 * store and checks the health-store permission service; endFlow reaches the screen's navigation
 * container.
 */
#include "hearing/screens/results/HTAfterTestSteps.h"

#include "services/snmEventTracer.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/UserInfoModel.h"
#include "hearing/HearingTestFlowSteps.h"
#include "platform/views/NavigationController.h"
#include "hearing/snmHealthKitPermissionService.h"
#include "platform/views/ViewController.h"

QString HTAfterTestSteps::segueFor(Next next)
{
    // ExportSilentlyAndEnd breaks out to the empty string, which stands for "no segue".
    switch (next) {
    case Next::DemographicQuestions:
        return QString::fromLatin1(kGoNextSegue);
    case Next::AdaptationPath:
        return QString::fromLatin1(kAdaptationSegue);
    case Next::ExportScreen:
        return QString::fromLatin1(kExportSegue);
    case Next::ExportSilentlyAndEnd:
        break;
    }
    return {};
}

bool HTAfterTestSteps::shouldShowExportScreen()
{
    return snmHealthKitPermissionService::sharedService().audiogramPermission() ==
           int(HealthAuthorizationStatus::NotDetermined);
}

HTAfterTestSteps::Next HTAfterTestSteps::afterTestFinished(const UserInfoModel& userInfo, bool exportScreenDue, bool adaptationOn)
{
    // A year of birth below 1, such as 0, counts as not yet given, so the questions come first.
    if (userInfo.yearOfBirth() < 1)
        return Next::DemographicQuestions;
    return afterNotificationQuestion(exportScreenDue, adaptationOn);
}

HTAfterTestSteps::Next HTAfterTestSteps::afterNotificationQuestion(bool exportScreenDue, bool adaptationOn)
{
    // adaptationOn only picks the variant of the offer; once the offer is not due it has no
    // effect.
    if (exportScreenDue)
        return adaptationOn ? Next::AdaptationPath : Next::ExportScreen;
    return Next::ExportSilentlyAndEnd;
}

void HTAfterTestSteps::exportLastTestAudiogram(std::function<void(bool)> done)
{
    // The wrapper lets every path report through one call even when `done` is empty.
    auto finish = [done](bool exported) {
        if (done)
            done(exported);
    };
    HearingTestsDataManager& store = HearingTestsDataManager::sharedInstance();
    const HearingTestResult last = store.itemAtIndex(store.itemsCount() - 1);
    // Both a granted permission and a non-empty last result are needed; otherwise done gets false
    // at once.
    if (!snmHealthKitPermissionService::sharedService().audiogramPermissionGranted() || !last) {
        finish(false);
        return;
    }
    // The store marks the result exported and saves the list only when the save succeeded.
    const bool started = store.prepareAndSendAudiogramToHealthKit(last, [finish](bool saved) {
        if (saved)
            snmEventTracer::addEvent(QStringLiteral("health_app_data_export.audiogram.exported"));
        finish(saved);
    });
    // When the store reports that the save did not start, the false answer is given here.
    if (!started)
        finish(false);
}

bool HTAfterTestSteps::endFlow(ViewController* screen)
{
    // A null screen or a screen outside a navigation container gives a null container, so the cast
    // below fails and false is returned.
    NavigationController* container = screen ? screen->navigationController() : nullptr;
    auto* ending = dynamic_cast<HearingTestFlowEnding*>(container);
    if (!ending)
        return false;
    ending->userDidFinishTest();
    return true;
}
