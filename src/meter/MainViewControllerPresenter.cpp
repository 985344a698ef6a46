#include "meter/MainViewControllerPresenter.h"

#include "app/snmEventTracer.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/MainScreenState.h"
#include "meter/MeterReadings.h"
#include "meter/gauges/ElapsedTime.h"
#include "records/snmRecordsDataManager.h"

void MainViewControllerPresenter::saveInBackground(const QDateTime& start)
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    if (recorder.currentRecordSaved())
        return;
    const QVariantMap readings = recorder.getReadings();
    recorder.saveRecordAndStopRecording();
    if (delegate_)
        delegate_->presenterDidStopRecording();
    snmEventTracer::addEvent(QStringLiteral("Record_saved"));

    const QDateTime saveDate = MainScreenState::now();
    const double length = start.msecsTo(saveDate) / 1000.0;
    snmRecordsDataManager::sharedInstance().addItem(QVariantList{
        readings.value(MeterReadings::kPeak),
        readings.value(MeterReadings::kMax),
        readings.value(MeterReadings::kAvg),
        start,
        stringFromTimeInterval(length),
        recorder.currentRecordName(),
        saveDate,
        readings.value(MeterReadings::kMin),
    });
    snmEventTracer::addEvent(QStringLiteral("Record_saved_background"));
}

QString MainViewControllerPresenter::stringFromTimeInterval(double seconds)
{
    return formatElapsedTime(seconds);
}
