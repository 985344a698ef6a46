#pragma once
#include <QString>
#include <QVariantMap>

// Dictionaries kept as XML property-list files. Any thread.
namespace PlistFile {

/// Writes `dictionary` to `path` atomically. Answers false (and logs) when it cannot be
/// serialised or written; the previous file then stays.
bool saveToPlistFileAtPath(const QVariantMap& dictionary, const QString& path);

/// The dictionary in the file at `path`; empty when the file is missing or unreadable (the
/// latter is logged).
QVariantMap dictionaryWithPlistFileAtPath(const QString& path);

}  // namespace PlistFile
