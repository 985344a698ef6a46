/*
 * Each factory returns a newly allocated view controller. The detail screen first receives its
 * record and refreshes its view, and only then is linked to the list controller the caller passes.
 */
#include "records/RecordsScenes.h"

#include "records/snmDetailRecordController.h"
#include "records/snmHeatMapViewController.h"
#include "records/snmRecordsViewController.h"

ViewController* RecordsScenes::makeRecordsScreen()
{
    return new snmRecordsViewController();
}

ViewController* RecordsScenes::makeDetailScreen(std::shared_ptr<snmRecordModel> record, snmRecordsViewController* list)
{
    auto* details = new snmDetailRecordController();
    details->setRecordModel(std::move(record));
    details->updateView();
    details->setRvc(list);
    return details;
}

ViewController* RecordsScenes::makeHeatMapScreen()
{
    return new snmHeatMapViewController();
}
