#include "records/RecordsExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <minizip/zip.h>

#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/FileSystem.h"

Q_LOGGING_CATEGORY(lcExport, "sonarium.records.export")

namespace {
const QString kFolderName = QStringLiteral("sonariumExport");

QString withoutUnsafeCharacters(QString text)
{
    text.replace(u':', u'-').replace(u'/', u'-');
    QString kept;
    for (const QChar c : std::as_const(text))
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            kept += c;
    return kept.left(RecordsExport::kMaxTitleLength);
}

/// Writes `files` into a new archive at `path` (through a temporary name, so a failed archive
/// never stands under the real name). Answers an error text, empty on success.
QString writeArchive(const QString& path, const QStringList& files)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    zipFile zip = zipOpen64(QFile::encodeName(partial).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return QStringLiteral("cannot create %1").arg(partial);
    QString error;
    for (const QString& file : files) {
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read %1").arg(file);
            break;
        }
        const QByteArray bytes = input.readAll();
        zip_fileinfo info{};
        const QDateTime modified = QFileInfo(file).lastModified();
        info.tmz_date = {uInt(modified.time().second()), uInt(modified.time().minute()), uInt(modified.time().hour()),
                         uInt(modified.date().day()), uInt(modified.date().month() - 1), uInt(modified.date().year())};
        const QByteArray entryName = QFileInfo(file).fileName().toUtf8();
        if (zipOpenNewFileInZip64(zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, bytes.size() > 0xffffffffLL ? 1 : 0) != ZIP_OK
            || zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())) != ZIP_OK
            || zipCloseFileInZip(zip) != ZIP_OK) {
            error = QStringLiteral("cannot add %1 to the archive").arg(file);
            break;
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK && error.isEmpty())
        error = QStringLiteral("cannot finish %1").arg(partial);
    if (error.isEmpty()) {
        QFile::remove(path);
        if (!QFile::rename(partial, path))
            error = QStringLiteral("cannot name the archive %1").arg(path);
    }
    if (!error.isEmpty())
        QFile::remove(partial);
    return error;
}

bool copyInto(const QString& source, const QString& destination, QStringList& entries)
{
    if (!QFile::copy(source, destination)) {
        qCWarning(lcExport) << "Cannot copy" << source << "to" << destination;
        return false;
    }
    entries.append(destination);
    return true;
}
}  // namespace

QString RecordsExport::fileTitle(const snmRecordModel& record)
{
    const QString title = !record.recordName.isEmpty()
                              ? record.recordName
                              : DateTemplateFormatter::format(record.lastDate.value_or(QDateTime()), QStringLiteral("d-MM-y HH-mm"));
    return withoutUnsafeCharacters(title);
}

RecordsExport::Result RecordsExport::build(const QList<snmRecordModel>& records, const QDateTime& now)
{
    Result result;
    const QDir documents(FileSystem::documentsDirectory());
    result.folderPath = documents.filePath(kFolderName);
    // A folder left by an earlier export would mix its files into this one.
    QDir folder(result.folderPath);
    if ((folder.exists() && !folder.removeRecursively()) || !documents.mkdir(kFolderName)) {
        qCWarning(lcExport) << "ERROR: attempting to write create MyFolder directory" << result.folderPath;
        result.error = QStringLiteral("cannot make a fresh export folder");
        return result;
    }

    QSet<QString> usedTitles;
    QStringList files;
    for (const snmRecordModel& record : records) {
        const QString source = documents.filePath(record.fileName);
        if (record.fileName.isEmpty() || !QFile::exists(source + QStringLiteral(".caf")))
            continue;
        const QString base = fileTitle(record);
        QString title = base;
        for (int n = 2; usedTitles.contains(title); ++n)
            title = QStringLiteral("%1 (%2)").arg(base).arg(n);
        usedTitles.insert(title);

        const QString target = folder.filePath(title);
        bool copied = true;
        for (const QString& extended : {QStringLiteral("_extended.csv"), QStringLiteral("_extended_logarithm.csv")})
            if (QFile::exists(source + extended))
                copied = copyInto(source + extended, target + extended, files) && copied;
        copied = copyInto(source + QStringLiteral(".caf"), target + QStringLiteral(".caf"), files) && copied;
        if (QFile::exists(source + QStringLiteral(".csv")))
            copied = copyInto(source + QStringLiteral(".csv"), target + QStringLiteral(".csv"), files) && copied;
        if (!copied)
            result.error = QStringLiteral("a record's files could not be copied");
    }

    QString date = DateTemplateFormatter::format(now, QStringLiteral("d-MM-y"));
    date.replace(u':', u'-').replace(u'/', u'-');
    result.archivePath = documents.filePath(QStringLiteral("sonariumExport_%1.zip").arg(withoutUnsafeCharacters(date)));
    if (result.error.isEmpty())
        result.error = writeArchive(result.archivePath, files);
    for (const QString& file : std::as_const(files))
        result.entries.append(QFileInfo(file).fileName());
    if (!result.succeeded())
        qCWarning(lcExport) << "The export failed:" << result.error;
    return result;
}

void RecordsExport::cleanUp(const Result& result)
{
    if (!result.archivePath.isEmpty() && QFile::exists(result.archivePath))
        qCInfo(lcExport).noquote() << (QFile::remove(result.archivePath) ? "removed" : "error");
    if (!result.folderPath.isEmpty() && QDir(result.folderPath).exists())
        qCInfo(lcExport).noquote() << (QDir(result.folderPath).removeRecursively() ? "removed" : "error");
}
