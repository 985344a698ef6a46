#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/snmRecordModel.h"

/// The export of all records as one ZIP archive in the documents folder:
/// "sonariumExport_<today by the template "d-MM-y">.zip", built from a fresh folder
/// "sonariumExport" that holds, for every record with audio, in list order, copies named by
/// its title: "<title>_extended.csv", "<title>_extended_logarithm.csv" (when they exist),
/// "<title>.caf" and "<title>.csv". Entries carry the bare file names.
///
/// The title is the record's name, or its start date by the template "d-MM-y HH-mm"; as a file
/// name it loses ":", "/" and control characters (":" and "/" become "-") and is cut to
/// kMaxTitleLength characters; a title already used gets " (2)", " (3)", ... Records without a
/// ".caf" file are left out; ".wav" files are not exported.
///
/// Any thread: it works on a copy of the list, taken by the caller on the main thread.
namespace RecordsExport {

inline constexpr int kMaxTitleLength = 100;

struct Result {
    QString archivePath;
    QString folderPath;
    /// The archive's entries in order.
    QStringList entries;
    /// Empty when the archive was written; otherwise why not (logged).
    QString error;
    bool succeeded() const { return error.isEmpty(); }
};

/// The file-name form of a record's title.
QString fileTitle(const snmRecordModel& record);

/// Builds the archive from `records` (any earlier export folder and archive are replaced).
Result build(const QList<snmRecordModel>& records, const QDateTime& now);

/// Deletes the export's archive and folder (logged "removed" or "error").
void cleanUp(const Result& result);

}  // namespace RecordsExport
