#include "records/RecordsStartup.h"

#include "app/snmEventManager.h"
#include "platform/views/Storyboard.h"
#include "records/PdfPreviewViewController.h"
#include "records/snmRecordsDataManager.h"

void RecordsStartup::registerComponents()
{
    Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("pdfPreviewVC"), [] { return new PdfPreviewViewController(); });
    snmEventManager::setRecordsCountSource([] { return qint64(snmRecordsDataManager::sharedInstance().itemsCount()); });
}
