#pragma once
#include <QString>
#include <QStringList>

/// The start-up tidy of the record files in the documents folder.
///
/// A record's files are deleted only when the app itself marked the record for deletion: the
/// user removed it from the list, or its measurement was left unsaved when the app quit. Files
/// nobody marked are those of a process that ended without quitting (a crash, a kill). A
/// list that comes back empty or short (an unreadable settings file, a list write that failed)
/// therefore never costs a record: files of a record that no list names and nobody marked are
/// listed again as recovered records (logged), named "Recovered measurement, <start>" so that
/// the user tells them from their own saves. The files of the measurement in progress are
/// never touched, whoever started it.
///
/// The marks are stored under kMarksKey in the user-defaults store, written through at once.
/// Main thread only.
namespace RecordFilesCleanup {

inline constexpr char kMarksKey[] = "recordFilesMarkedForDeletion";

/// Marks the files of the records named `recordFileNames` for deletion at the next clean-up.
/// Write-through happens with the caller's next synchronise of the store.
void markForDeletion(const QStringList& recordFileNames);

/// The record file names marked for deletion.
QStringList markedForDeletion();

/// The record file name a documents-folder file belongs to ("<guid>.caf", "<guid>_extended.csv",
/// ...), or an empty text for a file no record made.
QString recordFileNameOf(const QString& fileName);

/// Tidies the documents folder: deletes the files of marked records (never those of a listed
/// record or of `currentRecordName`), unmarks them, and lists again every other record whose
/// ".caf" or ".csv" is on disk but in no list entry. Files no record made are left alone. The
/// audio of every kept record that was cut short is queued for completion on a worker thread
/// (RecordAudioCompletion): this start, with room on the disk, is when it reads again. A
/// completed copy ("<file>.completing") that a process killed during a completion left behind is
/// removed first; its original is untouched and, when still cut short, completed again.
void run(const QString& currentRecordName);

}  // namespace RecordFilesCleanup
