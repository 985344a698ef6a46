#pragma once
#include <QString>

/// The current record's files as the measurement controller uses them: begin a record, append
/// reading lines, keep or delete it. FileRecorderManager implements it; start-up registers it
/// with RegisteredAccessor<RecordFiles>. With none registered a measurement runs without record
/// files. Main thread only.
class RecordFiles {
public:
    virtual ~RecordFiles() = default;

    /// Begins a new record whose readings are in `weighting` (named by the CSV header) and
    /// answers the path its audio (".caf") is to be written to.
    virtual QString startRecording(const QString& weighting) = 0;
    /// Deletes the current record's files.
    virtual void clearCurrentRecordFiles() = 0;
    /// Writes the record's extended statistics files (when they are enabled).
    virtual void saveExtendedCSVFiles() = 0;
    /// Appends one reading line to the record's CSV file.
    virtual void writeReadingToFile(const QString& line) = 0;
    /// The current record's name; empty before the first record.
    virtual QString currentRecordName() const = 0;
};
