/*
 * Keeps the files and statistics of the record being measured. startRecording() resets the
 * per-record state, picks a fresh GUID name and opens the readings CSV; each writeReadingToFile()
 * call then appends one line and folds one spectrum frame into the shared
 * DetailedRecordValuesData. The frame and free-space sources are replaceable functions that
 * default to the spectrum container and the documents volume. Clearing and the quit-time mark skip
 * any record that the saved records list names.
 */
#include "records/FileRecorderManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QStorageInfo>

#include "services/RemoteFeatureFlags.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/SharedInstance.h"
#include "records/Guid.h"
#include "records/RecordFilesCleanup.h"
#include "records/snmRecordsDataManager.h"

Q_LOGGING_CATEGORY(lcRecordFiles, "sonarium.records.files")

namespace {
const QStringList kRecordExtensions = {QStringLiteral("caf"), QStringLiteral("csv"), QStringLiteral("wav")};

QList<float> sharedSpectrumFrame()
{
    // The per-bin spectrum, not the plotted values: in the octave modes those are band levels,
    // which the statistics would take for bins of the whole frequency range.
    const std::vector<float>& bins = snmSpectrum::sharedInstance().spectrumView()->analysis().sonogramData();
    // Copies the bins at the moment of the call, so later changes to the container's vector do not
    // reach a frame already handed to the statistics.
    return QList<float>(bins.cbegin(), bins.cend());
}

qint64 documentsFreeBytes()
{
    // QStorageInfo answers -1 when it cannot tell; startRecording takes a negative figure as
    // unknown and does not refuse for it.
    return QStorageInfo(FileSystem::documentsDirectory()).bytesAvailable();
}

bool isSavedRecord(const QString& recordFileName)
{
    const snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    for (int i = 0; i < records.itemsCount(); ++i)
        if (records.itemAtIndex(i)->fileName == recordFileName)
            return true;
    return false;
}
}  // namespace

FileRecorderManager& FileRecorderManager::sharedRecoder()
{
    return SharedInstance<FileRecorderManager>::get([] { return new FileRecorderManager; });
}

FileRecorderManager::FileRecorderManager() : frameSource_(sharedSpectrumFrame), freeSpace_(documentsFreeBytes)
{
    // Without an application object nothing is connected, and no quit-time mark is ever made.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &FileRecorderManager::markUnsavedRecordForDeletion);
}

QString FileRecorderManager::pathForDocumentWithName(const QString& name)
{
    return QDir(FileSystem::documentsDirectory()).filePath(name);
}

QString FileRecorderManager::currentRecordFilePath(const QString& extension) const
{
    return pathForDocumentWithName(currentRecordName_ + u'.' + extension);
}

QString FileRecorderManager::startRecording(const QString& weighting)
{
    // All per-record state is reset before the space check, so a refused start still gets fresh
    // empty statistics that frames keep folding into, and the previous CSV is no longer open.
    currentDetailedData_ = std::make_shared<DetailedRecordValuesData>();
    extendedCSVWritingInProcess_ = false;
    writeFailed_ = false;
    readingLinesWritten_ = 0;
    // QFile's name may only change while it is closed, so the previous CSV is closed before
    // setFileName below.
    csvFile_.close();
    const qint64 freeBytes = freeSpace_ ? freeSpace_() : documentsFreeBytes();
    // The limit is 1 << 20 = 1048576 bytes: 500000 free refuses the start, 2000000 lets it go on.
    refusedForSpace_ = freeBytes >= 0 && freeBytes < kMinimumFreeBytesForRecord;
    if (refusedForSpace_) {
        qCWarning(lcRecordFiles) << "Only" << freeBytes << "bytes are free for records: measuring without a record";
        currentRecordName_.clear();
        emit currentRecordNameChanged(currentRecordName_);
        return QString();
    }
    currentRecordName_ = Guid::randomGuid().description();
    currentRecordStartDate_ = QDateTime::currentDateTime();
    emit currentRecordNameChanged(currentRecordName_);

    csvFile_.setFileName(currentRecordFilePath(QStringLiteral("csv")));
    if (csvFile_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Every %1 takes the weighting, so "A" gives "Date,Time,Current (A),Max (A), Average (A)".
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
    if (isSavedRecord(currentRecordName_)) {
        qCWarning(lcRecordFiles) << "Not deleting the files of the saved record" << currentRecordName_;
        return;
    }
    // The CSV handle is closed first so the file removed below is not still held open for writing.
    csvFile_.close();
    for (const QString& extension : kRecordExtensions) {
        const QString path = currentRecordFilePath(extension);
        if (QFile::exists(path) && !QFile::remove(path))
            qCWarning(lcRecordFiles) << "Cannot delete the record file" << path;
    }
}

void FileRecorderManager::cleanUpRecordFiles()
{
    RecordFilesCleanup::run(currentRecordName_);
}

void FileRecorderManager::markUnsavedRecordForDeletion()
{
    if (currentRecordName_.isEmpty() || isSavedRecord(currentRecordName_))
        return;
    RecordFilesCleanup::markForDeletion({currentRecordName_});
    UserDefaults::standard().synchronize();
}

void FileRecorderManager::writeReadingToFile(const QString& line)
{
    // After one failed write no further line is tried until startRecording clears the flag;
    // readingLinesWritten_ counts only lines fully written and flushed.
    if (csvFile_.isOpen() && !writeFailed_) {
        const QByteArray bytes = line.toUtf8();
        writeFailed_ = csvFile_.write(bytes) != bytes.size() || !csvFile_.flush();
        readingLinesWritten_ += writeFailed_ ? 0 : 1;
        if (writeFailed_)
            qCWarning(lcRecordFiles) << "Cannot append to" << csvFile_.fileName() << ":" << csvFile_.errorString();
    }

    // The statistics are gathered whatever the extended-CSV switch says: the noise report needs
    // them, and the switch only decides whether they are also written out as files.
    if (extendedCSVWritingInProcess_ || !currentDetailedData_ || !frameSource_)
        return;
    // The flag is set before the call and cleared by the completion, which newFftArrayReceived
    // runs before returning, so it is true only during a fold and a call arriving meanwhile skips
    // its frame.
    extendedCSVWritingInProcess_ = true;
    currentDetailedData_->newFftArrayReceived(frameSource_(), [this](bool) { extendedCSVWritingInProcess_ = false; });
}

void FileRecorderManager::saveExtendedCSVFiles()
{
    if (!RemoteFeatureFlags::extendedCSVEnabled())
        return;
    saveExtendedCSVFile();
    // Written independently: a failed linear file does not stop the logarithmic one.
    saveExtendedLogarithmicCSVFile();
}

bool FileRecorderManager::saveExtendedCSVFile()
{
    return currentDetailedData_
           && writeExtendedFile(QStringLiteral("_extended.csv"),
                                currentDetailedData_->linearCSVString(currentDetailedData_->decibelMeanArray()));
}

bool FileRecorderManager::saveExtendedLogarithmicCSVFile()
{
    return currentDetailedData_
           && writeExtendedFile(QStringLiteral("_extended_logarithm.csv"),
                                currentDetailedData_->logarithmicCSVString(currentDetailedData_->decibelMeanArray()));
}

bool FileRecorderManager::writeExtendedFile(const QString& suffix, const QString& text)
{
    // A start refused for space leaves the name empty, so no file named by the bare suffix is
    // written.
    if (currentRecordName_.isEmpty())
        return false;
    const QString path = pathForDocumentWithName(currentRecordName_ + suffix);
    if (!FileSystem::writeFileAtomically(path, text.toUtf8())) {
        qCWarning(lcRecordFiles) << "The record's statistics file" << path << "was not written";
        return false;
    }
    return true;
}
