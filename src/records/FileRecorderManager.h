#pragma once
#include <QFile>
#include <QString>

#include "engine/services/RecordFiles.h"

/// The current record's files in the documents folder, named by the record's GUID:
/// "<name>.csv" (one line per reading, written here), "<name>.caf" (the AAC audio the capture
/// controller's recorder writes) and its lossless "<name>.wav" sibling.
///
/// The records subsystem extends this class with the per-frequency statistics and the extended
/// CSV files; until it does, saveExtendedCSVFiles() writes nothing (the remote extended-CSV
/// switch is off).
/// Main thread only.
class FileRecorderManager : public RecordFiles {
public:
    static FileRecorderManager& sharedRecoder();

    /// Begins a new record: a new GUID as currentRecordName(), "<name>.csv" created in the
    /// documents folder with the header "Date,Time,Current (W),Max (W), Average (W)" (W the
    /// stored "weighting", "dB-A" when none) and kept open for appending. Answers the path of
    /// "<name>.caf", which is not created here. A CSV file that cannot be created is logged and
    /// later lines are dropped; the record goes on.
    QString startRecording() override;

    /// Deletes the current record's ".csv", ".caf" and ".wav" files.
    void clearCurrentRecordFiles() override;

    /// Writes the record's extended statistics files when the remote extended-CSV switch is on.
    void saveExtendedCSVFiles() override;

    /// Appends `line` in UTF-8 to the open ".csv" file and flushes it, so a crash loses at most
    /// the line being written.
    void writeReadingToFile(const QString& line) override;

    /// The current record's name (a GUID string); empty before the first record.
    QString currentRecordName() const override { return currentRecordName_; }

    /// Path of the current record's file with the given extension ("csv", "caf", "wav").
    QString currentRecordFilePath(const QString& extension) const;

private:
    FileRecorderManager() = default;

    QString currentRecordName_;
    QFile csvFile_;
};
