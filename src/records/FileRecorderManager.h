#pragma once
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "engine/services/RecordFiles.h"
#include "records/DetailedRecordValuesData.h"

/// The files of the record being measured now, all in the documents folder and named by the
/// record's GUID (its description(): 36 lower-case characters):
///   "<name>.caf"                      AAC audio, written by the capture controller's recorder
///   "<name>.wav"                      its lossless copy, when that setting is on
///   "<name>.csv"                      readings: header "Date,Time,Current (W),Max (W), Average (W)"
///                                     (W the weighting the measurement controller keeps the
///                                     record in), then one line per reading as it composes it
///   "<name>_extended.csv"             per-bin MIN, MAX and AVG (the mean of the frames' decibels,
///                                     DetailedRecordValuesData::decibelMeanArray) on the linear axis
///   "<name>_extended_logarithm.csv"   the same on the log axis
///                                     (both written once, when the record is saved with the
///                                     remote extended-CSV switch on)
/// Every reading line also folds one spectrum frame of the shared spectrum container into
/// currentDetailedData(), the statistics the noise report is made from: its per-bin spectrum,
/// whatever the plot shows (octave bars are bands, not bins).
/// Main thread only.
class FileRecorderManager : public QObject, public RecordFiles {
    Q_OBJECT
public:
    using SpectrumFrameSource = std::function<QList<float>()>;
    using FreeSpaceSource = std::function<qint64()>;

    /// The room a record needs on the disk to begin: about a minute of audio and readings. With
    /// less (the disk that filled during an earlier record is still full), measuring goes on
    /// without a record instead of leaving a near-empty one behind at every start.
    static constexpr qint64 kMinimumFreeBytesForRecord = 1 << 20;

    static FileRecorderManager& sharedRecoder();

    /// Begins a new record: new statistics, a new GUID as currentRecordName() (announced), the
    /// CSV file created with its header naming `weighting` and kept open. Answers the path of
    /// "<name>.caf", which is not created here. A CSV file that cannot be created is logged; its
    /// lines are dropped. With less than kMinimumFreeBytesForRecord free in the documents folder
    /// no record begins (logged): the name becomes empty (announced), no file is created and the
    /// answer is an empty path, so the measurement runs without audio or CSV and cannot be saved.
    QString startRecording(const QString& weighting) override;
    /// Deletes the current record's ".caf", ".csv" and ".wav" files; the name stays. Refused
    /// (logged) when a saved record names these files.
    void clearCurrentRecordFiles() override;
    /// The start-up tidy of the documents folder (RecordFilesCleanup::run), sparing the files of
    /// the current record.
    void cleanUpRecordFiles();
    /// Marks the current record's files for deletion at the next start when no saved record
    /// names them; run when the application quits. A measurement nobody saved is no record,
    /// however long it ran: only a process that ends without quitting (a crash, a kill, a power
    /// cut) leaves one unmarked, which the next start lists as recovered.
    void markUnsavedRecordForDeletion();
    /// Whether a reading line reached the current record's CSV. Only tests use it, to wait for
    /// a record's first reading.
    bool currentRecordHasReadings() const { return readingLinesWritten_ > 0; }
    /// Both extended CSV files, when the remote extended-CSV switch is on.
    void saveExtendedCSVFiles() override;
    /// Writes "<name>_extended.csv" atomically; answers false (logged) when it could not.
    bool saveExtendedCSVFile();
    /// Writes "<name>_extended_logarithm.csv" atomically; answers false (logged) when it could not.
    bool saveExtendedLogarithmicCSVFile();
    /// Appends `line` (UTF-8) to the CSV and flushes it, and folds one spectrum frame into the
    /// statistics.
    void writeReadingToFile(const QString& line) override;

    QString currentRecordName() const override { return currentRecordName_; }
    /// When the current record began; invalid before the first record.
    QDateTime currentRecordStartDate() const { return currentRecordStartDate_; }
    /// True once a reading could not be appended to the current record's CSV (the storage is
    /// full); false again when a record starts.
    bool hasWriteFailed() const { return writeFailed_; }
    /// True when the last startRecording() began no record for want of room on the disk.
    bool hasRefusedRecordForSpace() const { return refusedForSpace_; }
    /// The statistics of the current record; none before the first record.
    std::shared_ptr<const DetailedRecordValuesData> currentDetailedData() const { return currentDetailedData_; }
    /// Path of the current record's file with the given suffix ("csv", "caf", "wav").
    QString currentRecordFilePath(const QString& extension) const;

    /// The documents folder with `name` appended.
    static QString pathForDocumentWithName(const QString& name);

    /// Where the spectrum frames come from: the shared spectrum container's last per-bin
    /// spectrum unless replaced (tests).
    void setSpectrumFrameSource(SpectrumFrameSource source) { frameSource_ = std::move(source); }
    /// Where the free bytes of the documents folder come from: the file system unless replaced
    /// (tests).
    void setFreeSpaceSource(FreeSpaceSource source) { freeSpace_ = std::move(source); }

    /// Nothing to do: the record's audio is stopped by the measurement controller.
    void stopRecording() {}

signals:
    /// A new record began: `name` is its file name.
    void currentRecordNameChanged(const QString& name);

private:
    FileRecorderManager();
    bool writeExtendedFile(const QString& suffix, const QString& text);

    QString currentRecordName_;
    QDateTime currentRecordStartDate_;
    QFile csvFile_;
    bool extendedCSVWritingInProcess_ = false;
    bool writeFailed_ = false;
    bool refusedForSpace_ = false;
    qint64 readingLinesWritten_ = 0;
    std::shared_ptr<DetailedRecordValuesData> currentDetailedData_;
    SpectrumFrameSource frameSource_;
    FreeSpaceSource freeSpace_;
};
