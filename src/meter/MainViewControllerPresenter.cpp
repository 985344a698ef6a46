/*
 * Saves the current measurement without the view. It reads the readings from the shared recorder,
 * stops and saves the recording, tells the delegate, logs two events and asks for the place. It
 * then appends the record to the record list, but only when a RecordKeeping is registered.
 */
#include "meter/MainViewControllerPresenter.h"

#include "engine/recorder/snmRecorder.h"
#include "meter/MainScreenState.h"
#include "platform/registry/RegisteredAccessor.h"
#include "services/snmEventTracer.h"
#include "shell/RecordKeeping.h"

void MainViewControllerPresenter::saveInBackground(const QDateTime& start)
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    // A record that is already saved returns here, so a repeated call adds no second list entry
    // and sends no second delegate message.
    if (recorder.currentRecordSaved())
        return;
    // The readings are taken before the recorder stops and saves.
    const QVariantMap readings = recorder.getReadings();
    recorder.saveRecordAndStopRecording();
    if (delegate_)
        delegate_->presenterDidStopRecording();
    snmEventTracer::addEvent(QStringLiteral("Record_saved"));
    getCurrentLocation();

    if (RecordKeeping* records = RegisteredAccessor<RecordKeeping>::get()) {
        // The one `now` is both the save date and the end of the recorded length, so the two
        // always agree.
        const QDateTime now = MainScreenState::now();
        records->addRecord(readings, start, MainScreenState::shared().recordedSeconds(start, now), now);
    }
    snmEventTracer::addEvent(QStringLiteral("Record_saved_background"));
}

void MainViewControllerPresenter::getCurrentLocation()
{
    if (RecordKeeping* records = RegisteredAccessor<RecordKeeping>::get())
        records->saveCurrentLocation();
}
