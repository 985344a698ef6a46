#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/snmRecordModel.h"

/// The export of all records as one ZIP archive "sonariumExport_<today by the template
/// "d-MM-y">.zip" in a folder of the user's (the downloads folder unless told otherwise; a name
/// taken already gets " (2)", " (3)", ...). The archive stays there: the user finds it again
/// after sharing it. It is this account's only (0600) from its creation on. It holds, for every record with audio, in list order, its files named by
/// its title: "<title>_extended.csv", "<title>_extended_logarithm.csv" (when they exist),
/// "<title>.caf" and "<title>.csv", streamed from the records' own files (no copies are made).
/// Entries carry bare file names, flagged as UTF-8, in ZIP64 form when 4 GiB or larger.
///
/// The title is the record's name, or its start date by the template "d-MM-y HH-mm"; as a file
/// name it loses control characters and every character some desktop refuses in a file name
/// (":", "/", "\", "<", ">", "*", "?", '"', "|" become "-"; leading and trailing blanks and dots
/// go, so no title hides its file; a name with nothing left gives way to the date, then to the
/// record's file name), and is
/// cut, between characters, to kMaxTitleLength characters and kMaxTitleBytes bytes of UTF-8, so
/// every entry name stays within kMaxFileNameBytes. A title that would give an entry name in use
/// already (compared without case) gets " (2)", " (3)", ... (cut further to keep that limit).
/// Records without a ".caf" file are left out; ".wav" files are not exported. A record file that
/// cannot be read is listed in Result::missing and the archive holds the others.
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
    /// The archive's entries in order.
    QStringList entries;
    /// Entry names of record files that could not be read and are not in the archive.
    QStringList missing;
    /// Empty when the archive was written; otherwise why not (logged).
    QString error;
    bool succeeded() const { return error.isEmpty(); }
    /// Written, but without every record file.
    bool isPartial() const { return succeeded() && !missing.isEmpty(); }
};

/// The file-name form of a record's title.
QString fileTitle(const snmRecordModel& record);

/// Where exports go: the user's downloads folder (created), else the documents folder.
QString defaultFolder();

/// Writes the archive of `records` into `folder`.
Result build(const QList<snmRecordModel>& records, const QDateTime& now, const QString& folder = defaultFolder());

}  // namespace RecordsExport
