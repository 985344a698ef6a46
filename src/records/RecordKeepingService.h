#pragma once
#include "shell/RecordKeeping.h"

/// The records feature's answers to the main screen: the record list, the place of a save, the
/// noise report and its preview, the name prompt and the heat map. RecordsStartup registers the
/// shared one. Main thread only.
class RecordKeepingService : public RecordKeeping {
public:
    static RecordKeepingService& shared();

    void addRecord(const QVariantMap& readings, const QDateTime& start, double recordedSeconds, const QDateTime& saveDate,
                   const std::optional<QString>& name = std::nullopt) override;
    bool renameRecord(const QString& fileName, const QString& name) override;
    bool isListed(const QString& fileName) const override;
    void observeCurrentRecordName(QObject* owner, std::function<void()> changed) override;
    bool recordWriteFailed() const override;
    bool recordRefusedForSpace() const override;
    void cleanUpRecordFiles() override;
    void saveCurrentLocation() override;
    bool hasReportData() const override;
    void presentNoiseReport(ViewController* over) override;
    AlertController* makeNameAlert(const QString& defaultName, std::function<void(const QString&)> save,
                                   std::function<void()> cancel) override;
    ViewController* makeHeatMapScreen() override;
};
