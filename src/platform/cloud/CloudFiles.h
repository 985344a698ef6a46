#pragma once
#include <QJsonObject>
#include <QString>

/// Where the cloud backend stand-in keeps what it would have sent: the app's data folder +
/// "/Cloud". Any thread.
namespace CloudFiles {

/// AppDataLocation + "/Cloud" (created, 0700).
QString directory();

/// Appends `record` as one compact JSON line to `fileName` in directory(). One write per line
/// under a process-wide lock, so concurrent writers never interleave. Answers false (and logs)
/// when the file cannot be written.
bool appendJsonLine(const QString& fileName, const QJsonObject& record);

}  // namespace CloudFiles
