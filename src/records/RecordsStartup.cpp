#include "records/RecordsStartup.h"

#include "platform/registry/RegisteredAccessor.h"
#include "records/RecordKeepingService.h"
#include "services/snmEventManager.h"
#include "shell/FeatureScreens.h"
#include "platform/views/Storyboard.h"
#include "records/RecordsScenes.h"
#include "records/camera/CameraScenes.h"
#include "records/PdfPreviewViewController.h"
#include "records/snmRecordsDataManager.h"

void RecordsStartup::registerComponents()
{
    RegisteredAccessor<RecordKeeping>::set([] { return &RecordKeepingService::shared(); });
    Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("pdfPreviewVC"), [] { return new PdfPreviewViewController(); });
    Storyboard::registerScene(QString::fromLatin1(FeatureScreens::kRecords.storyboard),
                              QString::fromLatin1(FeatureScreens::kRecords.identifier), [] { return RecordsScenes::makeRecordsScreen(); });
    CameraScenes::registerScenes();
    snmEventManager::setRecordsCountSource([] { return qint64(snmRecordsDataManager::sharedInstance().itemsCount()); });
}
