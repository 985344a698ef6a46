#include "records/RecordsExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include <minizip/ioapi.h>
#include <minizip/zip.h>

#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/FileSystem.h"

Q_LOGGING_CATEGORY(lcExport, "sonarium.records.export")

namespace {
/// Record files go into the archive in pieces of this size, never whole.
constexpr qsizetype kExportStreamChunkBytes = 1 << 20;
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

/// `text` without control characters, with "-" for every character some desktop refuses in a
/// file name, without leading blanks and dots (a leading dot hides the file) and without
/// trailing ones (which Windows drops).
QString withoutUnsafeCharacters(const QString& text)
{
    static const QString refused = QStringLiteral(":/\\<>*?\"|");
    QString kept;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        kept += refused.contains(c) ? QChar(u'-') : c;
    }
    while (kept.endsWith(u' ') || kept.endsWith(u'.'))
        kept.chop(1);
    qsizetype start = 0;
    while (start < kept.size() && (kept.at(start) == u' ' || kept.at(start) == u'.'))
        ++start;
    return kept.mid(start);
}

/// At most kMaxTitleLength characters (a surrogate pair counts as one) and kMaxTitleBytes bytes.
QString cutTitle(const QString& title)
{
    qsizetype end = 0;
    for (int characters = 0; end < title.size() && characters < RecordsExport::kMaxTitleLength; ++characters)
        end += (title.at(end).isHighSurrogate() && end + 1 < title.size() && title.at(end + 1).isLowSurrogate()) ? 2 : 1;
    return cutToUtf8Bytes(title.left(end), RecordsExport::kMaxTitleBytes);
}

/// One record file and its name in the archive.
struct ExportEntry {
    QString source;
    QString name;
};

const QStringList kExportSuffixes = {QStringLiteral("_extended.csv"), QStringLiteral("_extended_logarithm.csv"),
                                     QStringLiteral(".caf"), QStringLiteral(".csv")};

/// The entries of every record with audio, in list order, under titles that give no entry name
/// in use already (compared without case: archives unpack on case-blind file systems too).
QList<ExportEntry> plannedExportEntries(const QList<snmRecordModel>& records)
{
    QList<ExportEntry> entries;
    QSet<QString> usedNames;
    const auto clashes = [&](const QString& title) {
        return std::any_of(kExportSuffixes.cbegin(), kExportSuffixes.cend(),
                           [&](const QString& suffix) { return usedNames.contains((title + suffix).toLower()); });
    };
    for (const snmRecordModel& record : records) {
        if (!QFile::exists(record.filePath(QStringLiteral(".caf"))))
            continue;
        const QString base = RecordsExport::fileTitle(record);
        QString title = base;
        for (int n = 2; clashes(title); ++n) {
            const QString number = QStringLiteral(" (%1)").arg(n);
            title = cutToUtf8Bytes(base, RecordsExport::kMaxTitleBytes - int(number.toUtf8().size())) + number;
        }
        for (const QString& suffix : kExportSuffixes) {
            const QString source = record.filePath(suffix);
            if (suffix == QLatin1String(".caf") || QFileInfo::exists(source)) {
                entries.append({source, title + suffix});
                usedNames.insert((title + suffix).toLower());
            }
        }
    }
    return entries;
}

/// Streams `source` into the archive as a new entry `name`. Answers an error text, empty on
/// success; `unreadable` is set (and nothing added) when the source cannot be opened.
QString addExportEntry(zipFile zip, const ExportEntry& entry, bool& unreadable)
{
    QFile input(entry.source);
    unreadable = !input.open(QIODevice::ReadOnly);
    if (unreadable)
        return QString();
    zip_fileinfo info{};
    info.external_fa = kPlainFileAttributes;
    const QDateTime modified = QFileInfo(input).lastModified();
    info.tmz_date = {uInt(modified.time().second()), uInt(modified.time().minute()), uInt(modified.time().hour()),
                     uInt(modified.date().day()), uInt(modified.date().month() - 1), uInt(modified.date().year())};
    const QByteArray entryName = entry.name.toUtf8();
    const int zip64 = input.size() >= qint64(0xffffffffLL) ? 1 : 0;
    if (zipOpenNewFileInZip4_64(zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kMadeByUnix, kNameIsUtf8, zip64)
        != ZIP_OK)
        return QStringLiteral("cannot add %1 to the archive").arg(entry.source);
    QByteArray chunk(kExportStreamChunkBytes, Qt::Uninitialized);
    QString error;
    for (;;) {
        const qint64 read = input.read(chunk.data(), chunk.size());
        if (read < 0) {
            error = QStringLiteral("cannot read %1: %2").arg(entry.source, input.errorString());
            break;
        }
        if (read == 0)
            break;
        if (zipWriteInFileInZip(zip, chunk.constData(), unsigned(read)) != ZIP_OK) {
            error = QStringLiteral("cannot write %1 into the archive").arg(entry.source);
            break;
        }
    }
    if (zipCloseFileInZip(zip) != ZIP_OK && error.isEmpty())
        error = QStringLiteral("cannot finish the entry of %1").arg(entry.source);
    return error;
}

/// minizip's file opener for a new archive: the file is created this account's only (0600) before
/// a byte is written, so records never lie open to others in a shared downloads folder, not even
/// while the archive is being written. The rest of minizip's standard file functions work on it.
voidpf ZCALLBACK openNewPrivateArchive(voidpf, const void* filename, int mode)
{
    if (!(mode & ZLIB_FILEFUNC_MODE_CREATE))
        return nullptr;
    const int fd = FileSystem::createPrivateFile(QFile::decodeName(static_cast<const char*>(filename)));
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "w+b");
    if (!file)
        ::close(fd);
    return file;
}

/// Writes `entries` into a new archive at `path` (through a temporary name, so a failed archive
/// never stands under the real name). Answers an error text, empty on success; entries whose
/// file cannot be read go to `missing`.
QString writeArchive(const QString& path, const QList<ExportEntry>& entries, QStringList& written, QStringList& missing)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    zlib_filefunc64_def files;
    fill_fopen64_filefunc(&files);
    files.zopen64_file = &openNewPrivateArchive;
    zipFile zip = zipOpen2_64(QFile::encodeName(partial).constData(), APPEND_STATUS_CREATE, nullptr, &files);
    if (!zip)
        return QStringLiteral("cannot create %1").arg(partial);
    QString error;
    for (const ExportEntry& entry : entries) {
        bool unreadable = false;
        error = addExportEntry(zip, entry, unreadable);
        if (!error.isEmpty())
            break;
        if (unreadable) {
            qCWarning(lcExport) << "Cannot read" << entry.source << "- left out of the export";
            missing.append(entry.name);
        } else {
            written.append(entry.name);
        }
    }
    if (zipClose(zip, nullptr) != ZIP_OK && error.isEmpty())
        error = QStringLiteral("cannot finish %1").arg(partial);
    if (error.isEmpty() && !QFile::rename(partial, path))
        error = QStringLiteral("cannot name the archive %1").arg(path);
    if (!error.isEmpty())
        QFile::remove(partial);
    return error;
}

/// `folder`/`stem`.zip, or `stem` (2).zip, (3), ... when that name is taken.
QString freeExportArchivePath(const QDir& folder, const QString& stem)
{
    QString path = folder.filePath(stem + QStringLiteral(".zip"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = folder.filePath(QStringLiteral("%1 (%2).zip").arg(stem).arg(n));
    return path;
}
}  // namespace

QString RecordsExport::fileTitle(const snmRecordModel& record)
{
    // A name with nothing left for a file name gives way to the date, and a record without a
    // date to its file name: a title is never empty.
    for (const QString& title : {record.recordName,
                                 record.lastDate ? DateTemplateFormatter::format(*record.lastDate, QStringLiteral("d-MM-y HH-mm")) : QString(),
                                 record.fileName}) {
        const QString cleaned = cutTitle(withoutUnsafeCharacters(title));
        if (!cleaned.isEmpty())
            return cleaned;
    }
    return QStringLiteral("record");
}

QString RecordsExport::defaultFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir().mkpath(downloads))
        return downloads;
    return FileSystem::documentsDirectory();
}

RecordsExport::Result RecordsExport::build(const QList<snmRecordModel>& records, const QDateTime& now, const QString& folder)
{
    Result result;
    QString date = DateTemplateFormatter::format(now, QStringLiteral("d-MM-y"));
    date.replace(u':', u'-').replace(u'/', u'-');
    result.archivePath = freeExportArchivePath(QDir(folder), QStringLiteral("sonariumExport_%1").arg(withoutUnsafeCharacters(date)));
    result.error = writeArchive(result.archivePath, plannedExportEntries(records), result.entries, result.missing);
    if (!result.succeeded())
        qCWarning(lcExport) << "The export failed:" << result.error;
    else if (result.isPartial())
        qCWarning(lcExport) << result.missing.size() << "record files are left out of the export:" << result.missing;
    return result;
}
