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
/// "<title>.caf" and "<title>.csv". Entries carry the bare file names, flagged as UTF-8.
///
/// The title is the record's name, or its start date by the template "d-MM-y HH-mm"; as a file
/// name it loses ":", "/" and control characters (":" and "/" become "-") and is cut, between
/// characters, to kMaxTitleLength characters and kMaxTitleBytes bytes of UTF-8, so that every
/// name the export makes from it stays within the file system's kMaxFileNameBytes; a title
/// already used gets " (2)", " (3)", ... (cut further to keep that limit). Records without a
/// ".caf" file are left out; ".wav" files are not exported. A file that cannot be copied is
/// logged and left out; the archive holds the others.
///
/// Any thread: it works on a copy of the list, taken by the caller on the main thread.
namespace RecordsExport {

inline constexpr int kMaxTitleLength = 100;
/// The longest file name, in bytes, that Linux file systems take (NAME_MAX).
inline constexpr int kMaxFileNameBytes = 255;
/// The longest suffix the export adds to a title.
inline constexpr char kLongestSuffix[] = "_extended_logarithm.csv";
/// Room for a title, in bytes of UTF-8: the file-name limit less the longest suffix.
inline constexpr int kMaxTitleBytes = kMaxFileNameBytes - int(sizeof kLongestSuffix - 1);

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
