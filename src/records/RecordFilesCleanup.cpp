/*
 * Runs the start-up tidy of the documents folder and keeps the deletion marks in the user-defaults
 * store. run() collects the files named after a record GUID that belong neither to a listed record
 * nor to the current one, and deletes those of marked records. For each unmarked record with a
 * .caf or .csv, it rebuilds a list entry from the CSV and the file times, then queues the
 * completion of cut-short audio. Only the marks of records with a file that could not be removed
 * are kept for the next start.
 */
#include "records/RecordFilesCleanup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "platform/audio/CafRepair.h"
#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "records/RecordAudioCompletion.h"
#include "records/RecordDuration.h"
#include "records/snmRecordsDataManager.h"

Q_LOGGING_CATEGORY(lcRecordCleanup, "sonarium.records.cleanup")

namespace {
/// "<guid>" then ".caf", ".csv", ".wav", "_extended.csv" or "_extended_logarithm.csv".
const QRegularExpression kRecordFilePattern(
    QStringLiteral("^([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})"
                   "(\\.caf|\\.csv|\\.wav|_extended\\.csv|_extended_logarithm\\.csv)$"));

QString cleanupMarksKey()
{
    return QString::fromLatin1(RecordFilesCleanup::kMarksKey);
}

void storeCleanupMarks(const QStringList& marks)
{
    UserDefaults::standard().setObject(QVariant(marks), cleanupMarksKey());
}

/// The readings of a recovered record from its CSV: peak, max and average of the last line,
/// the minimum of every line's current reading.
void readReadingsFromCsv(const QString& path, snmRecordModel& record)
{
    QFile csv(path);
    if (!csv.open(QIODevice::ReadOnly))
        return;
    csv.readLine();  // the header
    while (!csv.atEnd()) {
        const QList<QByteArray> fields = csv.readLine().trimmed().split(',');
        // Lines with fewer than five fields, or whose last three fields are not integers, are
        // skipped. The last three fields are read as current, max and average.
        if (fields.size() < 5)
            continue;
        bool currentOk = false, maxOk = false, avgOk = false;
        const qint64 current = fields[fields.size() - 3].toLongLong(&currentOk);
        const qint64 max = fields[fields.size() - 2].toLongLong(&maxOk);
        const qint64 avg = fields[fields.size() - 1].toLongLong(&avgOk);
        if (!currentOk || !maxOk || !avgOk)
            continue;
        // Each valid line overwrites peak, max and average, so the last valid line wins. The
        // minimum keeps the lowest current reading: currents 50, 42 and 47 give 42.
        record.peakSound = current;
        record.maxSound = max;
        record.avgSound = avg;
        record.minSound = std::min(current, record.minSound.value_or(current));
    }
}

/// A list entry for record files no list names: its readings from the CSV, its start and save
/// dates from the files' times.
snmRecordModel recoveredRecord(const QDir& documents, const QString& recordFileName)
{
    snmRecordModel record;
    record.fileName = recordFileName;
    const QFileInfo csv(documents.filePath(recordFileName + QStringLiteral(".csv")));
    const QFileInfo caf(documents.filePath(recordFileName + QStringLiteral(".caf")));
    // The start time comes from the CSV when it exists, else from the CAF. It uses the birth time
    // where the file system reports one, and the modification time otherwise.
    const QFileInfo& first = csv.exists() ? csv : caf;
    const QDateTime started = first.birthTime().isValid() ? first.birthTime() : first.lastModified();
    // The save date is the later modification time of the two files, with a missing file counting
    // as the start.
    const QDateTime ended = std::max(csv.exists() ? csv.lastModified() : started, caf.exists() ? caf.lastModified() : started);
    record.lastDate = started;
    record.saveDate = ended;
    // The length runs from start to save, clamped at zero: 10:00:00 to 10:02:05 gives 125 s,
    // stored as "02:05".
    record.recordLength = RecordDuration::storedText(double(std::max<qint64>(0, started.secsTo(ended))));
    // Named, so that the user tells it from their own saves (and may rename it).
    record.recordName = Localization::localizedString(QStringLiteral("records.recovered_name"))
                            .replace(QStringLiteral("%@"), DateTemplateFormatter::format(started, QStringLiteral("d-MM-y, HH:mm")));
    if (csv.exists())
        readReadingsFromCsv(csv.filePath(), record);
    return record;
}

/// Queues the completion of every kept record's audio that was cut short (worker thread).
void completeCutAudio(const QDir& documents, const QSet<QString>& listed, const QMap<QString, QStringList>& unlisted,
                      const QStringList& marked)
{
    // Kept records are every listed one plus each unlisted one that is not marked. The current
    // record is in neither unless it is listed.
    QStringList kept(listed.cbegin(), listed.cend());
    for (auto it = unlisted.cbegin(); it != unlisted.cend(); ++it)
        if (!marked.contains(it.key()))
            kept.append(it.key());
    for (const QString& name : kept) {
        const QString caf = documents.filePath(name + QStringLiteral(".caf"));
        if (!name.isEmpty() && QFileInfo(caf).isFile())
            RecordAudioCompletion::shared().completeIfCutShort(caf);
    }
}
}  // namespace

void RecordFilesCleanup::markForDeletion(const QStringList& recordFileNames)
{
    QStringList marks = markedForDeletion();
    for (const QString& name : recordFileNames)
        if (!name.isEmpty() && !marks.contains(name))
            marks.append(name);
    storeCleanupMarks(marks);
}

QStringList RecordFilesCleanup::markedForDeletion()
{
    return UserDefaults::standard().objectForKey(cleanupMarksKey()).toStringList();
}

QString RecordFilesCleanup::recordFileNameOf(const QString& fileName)
{
    const QRegularExpressionMatch match = kRecordFilePattern.match(fileName);
    // Capture 1 is the GUID. A name with another suffix, upper-case hex or any extra text does not
    // match and gives an empty text.
    return match.hasMatch() ? match.captured(1) : QString();
}

void RecordFilesCleanup::run(const QString& currentRecordName)
{
    snmRecordsDataManager& records = snmRecordsDataManager::sharedInstance();
    QSet<QString> listed;
    for (int i = 0; i < records.itemsCount(); ++i)
        listed.insert(records.itemAtIndex(i)->fileName);
    const QStringList marked = markedForDeletion();

    const QDir documents(FileSystem::documentsDirectory());
    QMap<QString, QStringList> filesByRecord;  // sorted by name, so recovery order is stable
    for (const QString& file : documents.entryList(QDir::Files | QDir::Hidden)) {
        const QString owner = recordFileNameOf(file);
        // Files of the record being measured and of listed records never enter filesByRecord, so
        // they are neither deleted nor recovered.
        if (!owner.isEmpty() && owner != currentRecordName && !listed.contains(owner))
            filesByRecord[owner].append(file);
    }

    QList<snmRecordModel> recovered;
    QStringList stillMarked;
    for (auto it = filesByRecord.cbegin(); it != filesByRecord.cend(); ++it) {
        // An unmarked record is listed again only if its .caf or .csv is present. One with just a
        // .wav or extended CSVs is left on disk untouched.
        if (!marked.contains(it.key())) {
            const bool hasRecordData =
                it->contains(it.key() + QStringLiteral(".caf")) || it->contains(it.key() + QStringLiteral(".csv"));
            if (hasRecordData) {
                qCWarning(lcRecordCleanup) << "The files of record" << it.key() << "are in no list entry: listed again";
                recovered.append(recoveredRecord(documents, it.key()));
            }
            continue;
        }
        // A marked record's files are removed one by one, and each failure keeps the record's
        // mark. A record with two failed files therefore appears twice until removeDuplicates()
        // below.
        for (const QString& file : *it) {
            if (!QFile::remove(documents.filePath(file))) {
                qCInfo(lcRecordCleanup) << "Could not remove the record file" << file << "- tried again at the next start";
                stillMarked.append(it.key());
            }
        }
    }
    // Marks of records whose files are gone, or that are listed or measured now, are done with.
    for (const QString& name : marked)
        if ((name == currentRecordName || listed.contains(name)) && !stillMarked.contains(name))
            qCWarning(lcRecordCleanup) << "The record" << name << "is marked for deletion but in use: its files stay";
    // Before any completion of this process starts: a copy there now is a killed one's.
    CafRepair::removeLeftoverCopies(documents.path());
    completeCutAudio(documents, listed, filesByRecord, marked);
    stillMarked.removeDuplicates();
    // The list comparison is ordered, so the marks are written back only when what remains differs
    // in content or order from what was read.
    if (stillMarked != marked)
        storeCleanupMarks(stillMarked);
    if (!recovered.isEmpty())
        records.addRecoveredItems(recovered);
    else if (stillMarked != marked)
        UserDefaults::standard().synchronize();
}
