/*
 * Registers the records subsystem with shared registries: the record-keeping accessor, two scene
 * factories, the camera scenes, and the record-count source read by the event manager.
 */
#include "records/RecordsStartup.h"

#include "platform/registry/RegisteredAccessor.h"
#include "records/RecordKeepingService.h"
#include "services/snmEventManager.h"
#include "shell/FeatureScreens.h"
#include "records/RecordsScenes.h"
#include "records/camera/CameraScenes.h"
#include "records/PdfPreviewViewController.h"
#include "records/snmRecordsDataManager.h"

void RecordsStartup::registerComponents()
{
    RegisteredAccessor<RecordKeeping>::set([] { return &RecordKeepingService::shared(); });
    FeatureScreens::registerScene(FeatureScreens::kNoiseReportPreview, [] { return new PdfPreviewViewController(); });
    FeatureScreens::registerScene(FeatureScreens::kRecords, [] { return RecordsScenes::makeRecordsScreen(); });
    CameraScenes::registerScenes();
    // The lambda reads the data manager's shared instance each time it is called, so the count is
    // current at each read.
    snmEventManager::setRecordsCountSource([] { return qint64(snmRecordsDataManager::sharedInstance().itemsCount()); });
}
