/*
 * Saves audiograms to the shared health store one at a time and reports each outcome on the main
 * thread. Sound-exposure readings are averaged into short batches, and each batch is saved as one
 * sample. The batch start, running mean and count persist in the shared instance between calls.
 */
#include "hearing/snmHealthKitExporter.h"

#include <QLoggingCategory>

#include "services/snmEventTracer.h"
#include "hearing/HealthExportMarks.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/issuereport/IssueReportService.h"
#include "platform/registry/SharedInstance.h"

namespace {
Q_LOGGING_CATEGORY(lcHealthExport, "sonarium.health.export")
constexpr qint64 kExposureBatchMs = 500;
constexpr qint64 kExposurePauseMs = 5000;
const QString kHealthExporterSettingKey = QStringLiteral("SAVE_TO_HEALTH_APP_KEY");
}  // namespace

snmHealthKitExporter& snmHealthKitExporter::sharedInstance()
{
    return SharedInstance<snmHealthKitExporter>::get([] { return new snmHealthKitExporter(); });
}

void snmHealthKitExporter::exportAudiogram(const HealthSample& audiogram, std::function<void(bool)> completion)
{
    // A failure is logged first. Then, on the main queue, the analytics event, the on-screen mark
    // and the caller's completion run in that order.
    HealthStore::shared().save(audiogram, [completion](bool saved, const QString& error) {
        if (!saved)
            IssueReportService::shared().log(QStringLiteral("Audiogram export failed: %1").arg(error));
        MainQueue::async([completion, saved] {
            snmEventTracer::addEvent(QStringLiteral("Audiogram Export"),
                                     {{QStringLiteral("result"), saved ? QStringLiteral("success") : QStringLiteral("fail")}});
            HealthExportMarks::showOverCurrentScreen(saved);
            if (completion)
                completion(saved);
        });
    });
}

void snmHealthKitExporter::exportdBAValue(int level, const QDateTime& date)
{
    if (!lastKnownExportDate_.isValid())
        lastKnownExportDate_ = date;
    // Example: readings at 0, 0.2 s and 6 s. The 6 s reading is more than 5 s past the start, so
    // the two earlier readings are dropped unsaved and it starts a new batch.
    if (lastKnownExportDate_.msecsTo(date) > kExposurePauseMs) {
        // After a pause the batch starts afresh: readings before it must not colour the next sample.
        lastKnownExportDate_ = date;
        averageDba_ = 0;
        samplesCount_ = 0;
    }
    // The integer mean is updated in place: 60 then 70 gives 65, then 61 gives (130 + 61) / 3 = 63
    // after truncation.
    averageDba_ = (averageDba_ * samplesCount_ + level) / (samplesCount_ + 1);
    ++samplesCount_;
    // The batch stays open until a reading arrives at least 500 ms after its start.
    if (lastKnownExportDate_.msecsTo(date) < kExposureBatchMs || !(lastKnownExportDate_ < date))
        return;
    const HealthSample sample = HealthSample::exposure(double(averageDba_), lastKnownExportDate_, date);
    lastKnownExportDate_ = date;
    averageDba_ = 0;
    samplesCount_ = 0;
    HealthStore::shared().save(sample, [](bool saved, const QString& error) {
        if (saved)
            return;
        qCWarning(lcHealthExport).noquote() << "Saving a sound-exposure sample failed; the export is switched off:" << error;
        IssueReportService::shared().log(QStringLiteral("Sound exposure export failed: %1").arg(error));
        UserDefaults& defaults = UserDefaults::standard();
        // Turning the setting off is the only reaction to a failed save; the batch was already
        // cleared before saving.
        defaults.setString(QStringLiteral("NO"), kHealthExporterSettingKey);
        defaults.synchronize();
    });
}
