#pragma once
#include <QDateTime>

#include <functional>

#include "engine/services/SoundExposureExport.h"
#include "platform/health/HealthSample.h"

/// Writes the hearing test's audiograms and the meter's sound exposure to the health store.
///
/// Exposure: readings (whole dBA) are collected into batches; a batch closes on the first
/// reading at least 0.5 s after it began and is saved as one sample of its running mean
/// (integer, truncated at each step) from the batch start to that reading. A reading more than
/// 5 s after the batch start begins a new batch at its own date, with the mean cleared. A failed
/// save turns the export setting "SAVE_TO_HEALTH_APP_KEY" off ("NO") and is logged.
///
/// Audiogram: the save's outcome goes to the caller's completion (main thread) and shows a
/// success or error mark over the current screen.
/// Main thread only (save completions hop back to it).
class snmHealthKitExporter final : public SoundExposureExport {
public:
    static snmHealthKitExporter& sharedInstance();

    void exportAudiogram(const HealthSample& audiogram, std::function<void(bool saved)> completion);
    void exportdBAValue(int level, const QDateTime& date) override;

    QDateTime lastKnownExportDate() const { return lastKnownExportDate_; }
    qint64 averageDba() const { return averageDba_; }
    qint64 samplesCount() const { return samplesCount_; }

private:
    QDateTime lastKnownExportDate_;
    qint64 averageDba_ = 0;
    qint64 samplesCount_ = 0;
};
