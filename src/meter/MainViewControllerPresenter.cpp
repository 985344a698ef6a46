#include "meter/MainViewControllerPresenter.h"

#include <QThreadPool>

#include <algorithm>

#include "app/snmEventTracer.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/MainScreenState.h"
#include "meter/MeterReadings.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/foundation/MainQueue.h"
#include "platform/issuereport/IssueReportService.h"
#include "records/DetailedRecordValuesData.h"
#include "records/FileRecorderManager.h"
#include "records/PDFNoiseReport.h"
#include "records/RecordDuration.h"
#include "records/snmLocationService.h"
#include "records/snmRecordModel.h"
#include "records/snmRecordsDataManager.h"

namespace {
/// Queued behind other background work: the report is not urgent.
constexpr int kLowPriority = -1;
}  // namespace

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
    getCurrentLocation();

    snmRecordsDataManager::sharedInstance().addItem(recordFromReadings(readings, start, MainScreenState::now()));
    snmEventTracer::addEvent(QStringLiteral("Record_saved_background"));
}

snmRecordModel MainViewControllerPresenter::recordFromReadings(const QVariantMap& readings, const QDateTime& start,
                                                               const QDateTime& saveDate, const std::optional<QString>& name)
{
    QVariantList array{
        readings.value(MeterReadings::kPeak),
        readings.value(MeterReadings::kMax),
        readings.value(MeterReadings::kAvg),
        start,
        stringFromTimeInterval(std::max(0.0, start.msecsTo(saveDate) / 1000.0 - MainScreenState::shared().audioGapSeconds)),
        snmRecorder::sharedInstance().currentRecordName(),
        saveDate,
    };
    if (name)
        array.append(*name);
    array.append(readings.value(MeterReadings::kMin));
    return snmRecordModel::initWithArray(array);
}

QString MainViewControllerPresenter::stringFromTimeInterval(double seconds)
{
    return RecordDuration::storedText(seconds);
}


void MainViewControllerPresenter::getCurrentLocation()
{
    snmLocationService::sharedService().saveCurrentLocation();
}

bool MainViewControllerPresenter::hasReportData()
{
    const std::shared_ptr<const DetailedRecordValuesData> detail = FileRecorderManager::sharedRecoder().currentDetailedData();
    return detail && detail->hasData();
}

void MainViewControllerPresenter::preparePdfReportWithCompletion(ReportCompletion completion)
{
    IssueReportService& log = IssueReportService::shared();
    std::shared_ptr<const DetailedRecordValuesData> detail = FileRecorderManager::sharedRecoder().currentDetailedData();
    const QVariantMap readings = snmRecorder::sharedInstance().getReadings();
    if (!hasReportData()) {
        log.log(QStringLiteral("PDF Report No Data"));
        completion(QString(), nullptr);
        return;
    }
    log.log(QStringLiteral("PDF Report Has Data"));
    PDFNoiseReport::registerFonts();
    const QString audioPath = FileRecorderManager::sharedRecoder().currentRecordFilePath(QStringLiteral("caf"));
    const float maxDba = readings.value(MeterReadings::kMax).toFloat();
    snmLocationService::sharedService().getUserFriendlyLocation(
        [detail, audioPath, maxDba, completion](const std::optional<QString>& address, const QString&) {
            IssueReportService::shared().log(QStringLiteral("PDF Report did get location"));
            QThreadPool::globalInstance()->start(
                [detail, audioPath, maxDba, address, completion] {
                    AudioFileReader audio;
                    const double duration = audio.open(audioPath) ? double(float(audio.durationSeconds())) : 0.0;
                    auto report = std::make_shared<PDFNoiseReport>(detail, duration, address, maxDba);
                    const std::optional<QString> path = report->savePdfToTempFolder();
                    MainQueue::async([path, report, completion] {
                        if (path) {
                            IssueReportService::shared().log(QStringLiteral("PDF Report file created"));
                            completion(*path, report);
                        } else {
                            IssueReportService::shared().log(QStringLiteral("PDF Report file create failed"));
                            completion(QString(), nullptr);
                        }
                    });
                },
                kLowPriority);
        });
}
