#pragma once
#include <QString>
#include <QVariant>

/// The realtime database of the cloud backend stand-in. A push under a child ("error",
/// "stories") generates a unique, time-ordered key and appends {"time", "path": "<child>/<key>",
/// "value"} as one JSON line to "realtime-database.jsonl" in the cloud folder. Fire and forget,
/// as the real client's writes are. Any thread.
namespace CloudRealtimeDatabase {

/// Answers the generated key.
QString push(const QString& child, const QVariant& value);

/// The file the pushes are appended to.
QString pushesFilePath();

}  // namespace CloudRealtimeDatabase
