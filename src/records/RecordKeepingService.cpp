/*
 * Implements the main screen's record-keeping calls over the shared recorder, the file recorder,
 * the records list and the location service. Most methods are one-step lookups or delegations.
 * addRecord() builds the list's item array from a finished measurement. presentNoiseReport()
 * chains four hops: the location lookup, a worker thread that reads the audio length and saves the
 * PDF, the main queue that hands back the file, and the presented preview that loads it 300 ms
 * after it appears.
 */
#include "records/RecordKeepingService.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

#include "engine/recorder/MeterReadings.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/issuereport/IssueReportService.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/views/InformationMessage.h"
#include "shell/FeatureScreens.h"
#include "platform/views/ViewController.h"
#include "records/DetailedRecordValuesData.h"
#include "records/FileRecorderManager.h"
#include "records/PDFNoiseReport.h"
#include "records/RecordDuration.h"
#include "records/RecordNameAlert.h"
#include "records/RecordsExport.h"
#include "records/RecordsScenes.h"
#include "records/snmLocationService.h"
#include "records/snmRecordModel.h"
#include "records/snmRecordsDataManager.h"
#include "services/snmEventTracer.h"
#include "ui/NativeUniversalLoadingView.h"

Q_LOGGING_CATEGORY(lcRecordKeeping, "sonarium.records.keeping")

namespace {
/// Queued behind other background work: the report is not urgent.
constexpr int kNoiseReportPriority = -1;

using ReportCompletion = std::function<void(const QString& path, std::shared_ptr<PDFNoiseReport> report)>;

/// The current record's title as a file name, as the records export names its files: the listed
/// record's, or for a record not saved yet its start date.
QString currentRecordFileTitle()
{
    // Matches the list entry whose file name is the current record's. When there is none, a model
    // holding only the start date is titled instead.
    const FileRecorderManager& files = FileRecorderManager::sharedRecoder();
    const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    for (int i = 0; i < records.itemsCount(); ++i)
        if (records.itemAtIndex(i)->fileName == files.currentRecordName())
            return RecordsExport::fileTitle(*records.itemAtIndex(i));
    snmRecordModel unsaved;
    unsaved.lastDate = files.currentRecordStartDate();
    return RecordsExport::fileTitle(unsaved);
}

/// Builds and saves the current record's report on a worker thread; `completion` gets the file
/// and the report on the main thread, or none and none when the file could not be written.
/// Precondition: the record has report data (hasReportData()).
void prepareNoiseReport(ReportCompletion completion)
{
    // Everything the worker needs is gathered here on the main thread. The detail data is shared
    // and kept alive by the captures, the A-weighted summary falls back to an empty one, and the
    // fonts are registered before the report is built.
    std::shared_ptr<const DetailedRecordValuesData> detail = FileRecorderManager::sharedRecoder().currentDetailedData();
    const LevelSummary aWeighted = snmRecorder::sharedInstance().recordAWeightedLevels().value_or(LevelSummary{});
    const QString fileTitle = currentRecordFileTitle();
    PDFNoiseReport::registerFonts();
    const QString audioPath = FileRecorderManager::sharedRecoder().currentRecordFilePath(QStringLiteral("caf"));
    snmLocationService::sharedService().getUserFriendlyLocation(
        [detail, audioPath, aWeighted, fileTitle, completion](const std::optional<QString>& address, const QString&) {
            IssueReportService::shared().log(QStringLiteral("PDF Report did get location"));
            // The place-name attribution is added only when an address was found.
            const QString placeCredit = address ? MapServiceAddresses::placeNameAttribution() : QString();
            QThreadPool::globalInstance()->start(
                [detail, audioPath, aWeighted, fileTitle, address, placeCredit, completion] {
                    AudioFileReader audio;
                    // An audio file that does not open gives a duration of 0. The length is
                    // narrowed to float precision on its way to the report.
                    const double duration = audio.open(audioPath) ? double(float(audio.durationSeconds())) : 0.0;
                    auto report = std::make_shared<PDFNoiseReport>(detail, duration, address, aWeighted, placeCredit);
                    report->setFileTitle(fileTitle);
                    const std::optional<QString> path = report->savePdfToTempFolder();
                    // The completion always runs on the main queue, with an empty path and a null
                    // report when the PDF could not be saved.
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
                kNoiseReportPriority);
        });
}
}  // namespace

RecordKeepingService& RecordKeepingService::shared()
{
    static RecordKeepingService keeping;  // stateless: nothing to reset between tests
    return keeping;
}

void RecordKeepingService::addRecord(const QVariantMap& readings, const QDateTime& start, double recordedSeconds,
                                     const QDateTime& saveDate, const std::optional<QString>& name)
{
    // A measurement that ran without a record (no room on the disk) has nothing to list.
    if (snmRecorder::sharedInstance().currentRecordName().isEmpty()) {
        qCWarning(lcRecordKeeping) << "The measurement has no record files: nothing is listed";
        return;
    }
    // The item array's order is peak, max, average, start date, length text, file name and save
    // date, then the name if given, with the minimum last. The minimum therefore sits at index 7
    // without a name and at 8 with one.
    QVariantList array{
        readings.value(MeterReadings::kPeak),
        readings.value(MeterReadings::kMax),
        readings.value(MeterReadings::kAvg),
        start,
        RecordDuration::storedText(recordedSeconds),
        snmRecorder::sharedInstance().currentRecordName(),
        saveDate,
    };
    if (name)
        array.append(*name);
    array.append(readings.value(MeterReadings::kMin));
    snmRecordsDataManager::sharedInstance().addItem(snmRecordModel::initWithArray(array));
}

bool RecordKeepingService::renameRecord(const QString& fileName, const QString& name)
{
    snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    // The first entry with this file name is renamed, and the list's own result is returned. The
    // result is false when no entry has that name.
    for (int i = 0; i < records.itemsCount(); ++i)
        if (records.itemAtIndex(i)->fileName == fileName)
            return records.renameItemAtIndex(i, name);
    return false;
}

bool RecordKeepingService::isListed(const QString& fileName) const
{
    const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    for (int i = 0; i < records.itemsCount(); ++i)
        if (records.itemAtIndex(i)->fileName == fileName)
            return true;
    return false;
}

void RecordKeepingService::observeCurrentRecordName(QObject* owner, std::function<void()> changed)
{
    // With owner as the connection's context, the connection ends when owner is destroyed. The new
    // name is not passed on.
    QObject::connect(&FileRecorderManager::sharedRecoder(), &FileRecorderManager::currentRecordNameChanged, owner,
                     [changed = std::move(changed)](const QString&) { changed(); });
}

bool RecordKeepingService::recordWriteFailed() const
{
    return FileRecorderManager::sharedRecoder().hasWriteFailed();
}

bool RecordKeepingService::recordRefusedForSpace() const
{
    return FileRecorderManager::sharedRecoder().hasRefusedRecordForSpace();
}

void RecordKeepingService::cleanUpRecordFiles()
{
    FileRecorderManager::sharedRecoder().cleanUpRecordFiles();
}

void RecordKeepingService::saveCurrentLocation()
{
    snmLocationService::sharedService().saveCurrentLocation();
}

bool RecordKeepingService::hasReportData() const
{
    // The report's A-weighted figures are the record's readings; its spectrum, the statistics.
    const std::shared_ptr<const DetailedRecordValuesData> detail = FileRecorderManager::sharedRecoder().currentDetailedData();
    // All three are needed: detail data that exists and holds data, and A-weighted levels for the
    // record.
    return detail && detail->hasData() && snmRecorder::sharedInstance().recordAWeightedLevels();
}

void RecordKeepingService::presentNoiseReport(ViewController* over)
{
    // over may be destroyed before the report is ready. The guard is checked before showing either
    // the failure message or the preview.
    QPointer<ViewController> guardOver(over);
    prepareNoiseReport([guardOver](const QString& path, std::shared_ptr<PDFNoiseReport> report) {
        IssueReportService& log = IssueReportService::shared();
        if (!guardOver || path.isEmpty() || !report) {
            log.log(QStringLiteral("Pdf preview NO file path"));
            // The loading view is hidden on every path: on failure, on a preview of the wrong
            // kind, or after the preview appears.
            NativeUniversalLoadingView::hideLoadingView();
            if (guardOver)
                InformationMessage::show(Localization::localizedString(QStringLiteral("report.failed")));
            return;
        }
        log.log(QStringLiteral("PDF Report created"));
        ViewController* preview = FeatureScreens::instantiate(FeatureScreens::kNoiseReportPreview);
        // A screen that does not implement the preview protocol is deleted here, since it was
        // never presented.
        auto* previewProtocol = dynamic_cast<PDFPreviewViewControllerProtocol*>(preview);
        if (!previewProtocol) {
            log.log(QStringLiteral("Pdf preview NOT conforms to protocol"));
            delete preview;
            NativeUniversalLoadingView::hideLoadingView();
            return;
        }
        log.log(QStringLiteral("Pdf preview conforms to protocol"));
        QPointer<ViewController> guard(preview);
        // The report and path are captured so that they outlive this callback. previewProtocol
        // points into preview, so it is used only while guard shows the preview still exists.
        guardOver->presentViewController(preview, true, [guard, previewProtocol, report, path] {
            NativeUniversalLoadingView::hideLoadingView();
            snmEventTracer::addEvent(QStringLiteral("Noise Report Preview Shown"));
            // The report is loaded 300 ms after the preview is shown, and a preview that cannot
            // load it is dismissed.
            MainQueue::after(300, [guard, previewProtocol, report, path] {
                if (guard && !previewProtocol->loadWithNoiseReport(report, path))
                    guard->dismissViewControllerAnimated(true);
            });
        });
    });
}

AlertController* RecordKeepingService::makeNameAlert(const QString& defaultName, std::function<void(const QString&)> save,
                                                     std::function<void()> cancel)
{
    return RecordNameAlert::make(defaultName, std::move(save), std::move(cancel));
}

ViewController* RecordKeepingService::makeHeatMapScreen()
{
    return RecordsScenes::makeHeatMapScreen();
}
