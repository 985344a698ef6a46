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
/// Entries "made by" Unix (host 3, format version 2.0) as a plain file readable by all: tools
/// then take the name's bytes as they are instead of translating them from an MS-DOS code page.
constexpr uLong kMadeByUnix = (3u << 8) | 20u;
constexpr uLong kPlainFileAttributes = 0100644u << 16;
/// General-purpose flag bit 11: the entry name is UTF-8. Without it unzip tools read the name
/// as code page 437, so a record named in any non-ASCII script comes out garbled.
constexpr uLong kNameIsUtf8 = 1u << 11;

/// `text` cut to at most `maxBytes` bytes of UTF-8, between characters (a surrogate pair is
/// one character).
QString cutToUtf8Bytes(const QString& text, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(text.at(end), text.at(end + 1)) : text.at(end).unicode();
        const int size = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString withoutUnsafeCharacters(QString text)
{
    text.replace(u':', u'-').replace(u'/', u'-');
    QString kept;
    for (const QChar c : std::as_const(text))
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            kept += c;
    return kept;
}

/// At most kMaxTitleLength characters (a surrogate pair counts as one) and kMaxTitleBytes bytes.
QString cutTitle(const QString& title)
{
    qsizetype end = 0;
    for (int characters = 0; end < title.size() && characters < RecordsExport::kMaxTitleLength; ++characters)
        end += (title.at(end).isHighSurrogate() && end + 1 < title.size() && title.at(end + 1).isLowSurrogate()) ? 2 : 1;
    return cutToUtf8Bytes(title.left(end), RecordsExport::kMaxTitleBytes);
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
        info.external_fa = kPlainFileAttributes;
        const QDateTime modified = QFileInfo(file).lastModified();
        info.tmz_date = {uInt(modified.time().second()), uInt(modified.time().minute()), uInt(modified.time().hour()),
                         uInt(modified.date().day()), uInt(modified.date().month() - 1), uInt(modified.date().year())};
        const QByteArray entryName = QFileInfo(file).fileName().toUtf8();
        if (zipOpenNewFileInZip4_64(zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                    kMadeByUnix, kNameIsUtf8, bytes.size() > 0xffffffffLL ? 1 : 0)
                != ZIP_OK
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

/// Copies `source` to `destination` and lists it in `entries`; a file that cannot be copied is
/// logged and left out. Answers whether it was copied.
bool copyInto(const QString& source, const QString& destination, QStringList& entries)
{
    if (!QFile::copy(source, destination)) {
        qCWarning(lcExport) << "Cannot copy" << source << "to" << destination << "- left out of the export";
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
    return cutTitle(withoutUnsafeCharacters(title));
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
    int skipped = 0;
    for (const snmRecordModel& record : records) {
        const QString source = documents.filePath(record.fileName);
        if (record.fileName.isEmpty() || !QFile::exists(source + QStringLiteral(".caf")))
            continue;
        const QString base = fileTitle(record);
        QString title = base;
        for (int n = 2; usedTitles.contains(title); ++n) {
            const QString number = QStringLiteral(" (%1)").arg(n);
            title = cutToUtf8Bytes(base, kMaxTitleBytes - int(number.toUtf8().size())) + number;
        }
        usedTitles.insert(title);

        // A file that cannot be copied costs only itself, not the whole export.
        const QString target = folder.filePath(title);
        for (const QString& extended : {QStringLiteral("_extended.csv"), QStringLiteral("_extended_logarithm.csv")})
            if (QFile::exists(source + extended))
                skipped += copyInto(source + extended, target + extended, files) ? 0 : 1;
        skipped += copyInto(source + QStringLiteral(".caf"), target + QStringLiteral(".caf"), files) ? 0 : 1;
        if (QFile::exists(source + QStringLiteral(".csv")))
            skipped += copyInto(source + QStringLiteral(".csv"), target + QStringLiteral(".csv"), files) ? 0 : 1;
    }
    if (skipped > 0)
        qCWarning(lcExport) << skipped << "record files are left out of the export";

    QString date = DateTemplateFormatter::format(now, QStringLiteral("d-MM-y"));
    date.replace(u':', u'-').replace(u'/', u'-');
    result.archivePath = documents.filePath(QStringLiteral("sonariumExport_%1.zip").arg(withoutUnsafeCharacters(date)));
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
