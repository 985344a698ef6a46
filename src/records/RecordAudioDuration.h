#pragma once
#include <QString>

/// The length of a record's audio file, for list rows: read once per file version (path, size
/// and modification time) and remembered, so a list reload opens no file again. The file is
/// closed as soon as its length is read. A file that cannot be read has length 0, and so has a
/// file cut short until RecordAudioCompletion has completed it (it is never completed here).
/// Main thread only.
namespace RecordAudioDuration {

/// The audio's length in seconds.
double seconds(const QString& path);

}  // namespace RecordAudioDuration
