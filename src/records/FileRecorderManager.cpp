#include "records/FileRecorderManager.h"

#include <QDir>
#include <QLoggingCategory>
#include <QUuid>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"

Q_LOGGING_CATEGORY(lcRecordFiles, "sonarium.records.files")

namespace {
const QStringList kRecordExtensions = {QStringLiteral("csv"), QStringLiteral("caf"), QStringLiteral("wav")};

QString storedWeighting()
{
    const QString weighting = UserDefaults::standard().stringForKey(QStringLiteral("weighting"));
    return weighting.isEmpty() ? QStringLiteral("dB-A") : weighting;
}
}  // namespace

FileRecorderManager& FileRecorderManager::sharedRecoder()
{
    return SharedInstance<FileRecorderManager>::get([] { return new FileRecorderManager; });
}

QString FileRecorderManager::currentRecordFilePath(const QString& extension) const
{
    return QDir(FileSystem::documentsDirectory()).filePath(currentRecordName_ + u'.' + extension);
}

QString FileRecorderManager::startRecording()
{
    csvFile_.close();
    currentRecordName_ = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

    csvFile_.setFileName(currentRecordFilePath(QStringLiteral("csv")));
    if (csvFile_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        const QString weighting = storedWeighting();
        const QString header = QStringLiteral("Date,Time,Current (%1),Max (%1), Average (%1)\n").arg(weighting);
        csvFile_.write(header.toUtf8());
        csvFile_.flush();
    } else {
        qCWarning(lcRecordFiles) << "Cannot create the record's CSV file" << csvFile_.fileName() << ":"
                                 << csvFile_.errorString() << "- its readings are not logged";
    }
    return currentRecordFilePath(QStringLiteral("caf"));
}

void FileRecorderManager::clearCurrentRecordFiles()
{
    if (currentRecordName_.isEmpty())
        return;
    csvFile_.close();
    for (const QString& extension : kRecordExtensions) {
        const QString path = currentRecordFilePath(extension);
        if (QFile::exists(path) && !QFile::remove(path))
            qCWarning(lcRecordFiles) << "Cannot delete the record file" << path;
    }
}

void FileRecorderManager::saveExtendedCSVFiles()
{
    // The extended per-frequency statistics come with the records subsystem; with its remote
    // switch off there is nothing to write.
}

void FileRecorderManager::writeReadingToFile(const QString& line)
{
    if (!csvFile_.isOpen())
        return;
    if (csvFile_.write(line.toUtf8()) < 0 || !csvFile_.flush())
        qCWarning(lcRecordFiles) << "Cannot append to" << csvFile_.fileName() << ":" << csvFile_.errorString();
}
