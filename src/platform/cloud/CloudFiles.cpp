/*
 * Locates the cloud folder under the application data location and appends compact JSON records to
 * files in it as lines. The folder is made owner-only when first created, and appends are
 * serialized by a process-wide mutex.
 */
#include "platform/cloud/CloudFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>

namespace {
Q_LOGGING_CATEGORY(lcCloudFiles, "sonarium.cloud.files")
QMutex appendMutex;
}  // namespace

QString CloudFiles::directory()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                         + QStringLiteral("/Cloud");
    // Permissions are set only when the folder is created here; an existing folder keeps its own,
    // and mkpath's result is not checked.
    if (!QDir(path).exists()) {
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return path;
}

bool CloudFiles::appendJsonLine(const QString& fileName, const QJsonObject& record)
{
    // Serialized before the lock is taken. Compact JSON has no line breaks inside, so each record
    // takes one line.
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    QMutexLocker lock(&appendMutex);
    QFile file(directory() + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcCloudFiles) << "cannot append to" << file.fileName() << file.errorString();
        return false;
    }
    // Applied after every open, so the file stays owner read/write.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(line) != line.size()) {
        qCWarning(lcCloudFiles) << "short write to" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}
