/*
 * Tests RecordsExport::build, which packs the files of records that have audio from the documents
 * folder into a dated ZIP archive, and RecordsExport::fileTitle, which turns a record's name into
 * the title its entries are named by. Each test writes record files with recordWithFiles, then
 * calls build with a fixed day and sometimes a target folder. It checks the Result's entries,
 * missing list and archivePath, and reads the archive back with zipEntries, or with the system's
 * unzip or python3 where they run. All tests share the documents folder, so each uses its own
 * file-name prefixes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <minizip/unzip.h>

#include "RecordsTestSupport.h"
#include "platform/dates/DateTemplateFormatter.h"
#include "platform/foundation/FileSystem.h"
#include "records/RecordsExport.h"

namespace {

// The export day given to build: only its date appears in the archive name, while dated entry
// titles come from each record's lastDate.
const QDateTime kToday(QDate(2026, 3, 5), QTime(9, 30));

/// A record whose files exist in the documents folder as given.
snmRecordModel recordWithFiles(const QString& fileName, const QString& name, const QStringList& suffixes,
                               const QDateTime& start = QDateTime(QDate(2026, 3, 5), QTime(14, 5)))
{
    // Each file holds its own name as contents, so a test can tell which record's file ended up in
    // an entry.
    const QDir documents(FileSystem::documentsDirectory());
    for (const QString& suffix : suffixes)
        EXPECT_TRUE(RecordsTest::writeFile(documents.filePath(fileName + suffix), (fileName + suffix).toUtf8()));
    snmRecordModel record;
    record.fileName = fileName;
    record.recordName = name;
    // lastDate is what fileTitle falls back to when the name leaves nothing usable.
    record.lastDate = start;
    record.peakSound = record.maxSound = record.avgSound = record.minSound = 60;
    return record;
}

/// One entry of a ZIP file: its name, general-purpose flags and contents.
struct ZipEntry {
    QString name;
    // General-purpose bit flags of the entry; bit 11 is checked later as the ZIP UTF-8 name flag.
    quint64 flags = 0;
    QByteArray bytes;
};

/// The entries of a ZIP file, in order.
QList<ZipEntry> zipEntries(const QString& path)
{
    // Stays empty when the archive cannot be opened, so size checks fail instead of crashing.
    QList<ZipEntry> entries;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return entries;
    // Walks the central directory in stored order until unzGoToNextFile stops returning UNZ_OK at
    // the last entry.
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        // Sized from the recorded uncompressed size, so the read fills the buffer with the whole
        // entry.
        QByteArray bytes(qsizetype(info.uncompressed_size), '\0');
        unzOpenCurrentFile(zip);
        unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(zip);
        entries.append({QString::fromUtf8(name), info.flag, bytes});
    }
    unzClose(zip);
    return entries;
}

TEST(RecordsExport, ArchivesRecordsWithAudioUnderUniqueTitlesInListOrder)
{
    // Expected results: bbbb has no audio and is left out; the second "Office" becomes "Office
    // (2)"; dddd has no name, so it is titled by its start time.
    const QList<snmRecordModel> records = {
        recordWithFiles("aaaa", "Office", {".caf", ".csv", "_extended.csv", "_extended_logarithm.csv", ".wav"}),
        recordWithFiles("bbbb", "Kitchen", {".csv"}),  // no audio: left out
        recordWithFiles("cccc", "Office", {".caf", ".csv"}),
        recordWithFiles("dddd", "", {".caf"}),
    };
    const RecordsExport::Result result = RecordsExport::build(records, kToday);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    // Built from recordWithFiles' default start of 14:05, not from kToday, with ':' and '/' made
    // '-' as in the exported title.
    QString dated = DateTemplateFormatter::format(QDateTime(QDate(2026, 3, 5), QTime(14, 5)), "d-MM-y HH-mm");
    dated.replace(':', '-').replace('/', '-');
    // The .wav of aaaa is not among the entries, and all of one record's entries come before the
    // next record's.
    const QStringList expected = {"Office_extended.csv", "Office_extended_logarithm.csv", "Office.caf", "Office.csv",
                                  "Office (2).caf", "Office (2).csv", dated + ".caf"};
    EXPECT_EQ(result.entries, expected);

    QString today = DateTemplateFormatter::format(kToday, "d-MM-y");
    today.replace(':', '-').replace('/', '-');
    // The archive is named by the export day's date alone, without a time.
    EXPECT_EQ(QFileInfo(result.archivePath).fileName(), "sonariumExport_" + today + ".zip");
    const auto entries = zipEntries(result.archivePath);
    ASSERT_EQ(entries.size(), expected.size());
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].name, expected[i]);
    // Index 2 is "Office.caf"; its contents show it was read from aaaa.caf.
    EXPECT_EQ(entries[2].bytes, "aaaa.caf");
    EXPECT_EQ(entries[4].bytes, "cccc.caf") << "the second record keeps its own audio";

    // The system's unzip agrees (bare names, no folders).
    QProcess unzip;
    // -Z1 lists bare entry names one per line; the check only runs when unzip exists and exits
    // with 0.
    unzip.start("unzip", {"-Z1", result.archivePath});
    if (unzip.waitForFinished(20000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0)
        EXPECT_EQ(QString::fromUtf8(unzip.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts), expected);

    // With no folder given, build writes to the Downloads location.
    EXPECT_TRUE(result.archivePath.startsWith(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)))
        << "kept where the user finds it";
    EXPECT_TRUE(QFile::exists(QDir(FileSystem::documentsDirectory()).filePath("aaaa.caf"))) << "records keep their files";
    // Sorted listing of the documents folder, so a stray temporary copy left by build would show
    // up here.
    QStringList documents = QDir(FileSystem::documentsDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    documents.sort();
    EXPECT_EQ(documents, (QStringList{"aaaa.caf", "aaaa.csv", "aaaa.wav", "aaaa_extended.csv", "aaaa_extended_logarithm.csv",
                                      "bbbb.csv", "cccc.caf", "cccc.csv", "dddd.caf"}))
        << "no copies of the records are made";
}

TEST(RecordsExport, ASecondExportOfTheDayKeepsTheFirst)
{
    const snmRecordModel record = recordWithFiles("eeee", "New", {".caf"});
    const RecordsExport::Result first = RecordsExport::build({record}, kToday);
    const RecordsExport::Result second = RecordsExport::build({record}, kToday);
    ASSERT_TRUE(first.succeeded() && second.succeeded());
    EXPECT_NE(first.archivePath, second.archivePath);
    // The same day's name is taken, so the second archive is numbered " (2)" before ".zip" and the
    // first is left in place.
    EXPECT_TRUE(second.archivePath.endsWith(" (2).zip")) << second.archivePath.toStdString();
    EXPECT_TRUE(QFile::exists(first.archivePath));
    EXPECT_EQ(zipEntries(second.archivePath).size(), 1);
}

TEST(RecordsExport, TitlesThatWouldClashWithAnotherRecordsEntriesAreNumbered)
{
    const QStringList all = {".caf", ".csv", "_extended.csv"};
    // Record "x" yields "x_extended.csv", which record "x_extended" would also yield for its
    // ".csv", so the second record is numbered; "X" clashes with "x" ignoring case and becomes "X
    // (2)".
    const RecordsExport::Result result = RecordsExport::build(
        {recordWithFiles("qqqq", "x", all), recordWithFiles("rrrr", "x_extended", {".caf", ".csv"}),
         recordWithFiles("ssss", "X", {".caf"})},
        kToday);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_EQ(result.entries, (QStringList{"x_extended.csv", "x.caf", "x.csv", "x_extended (2).caf",
                                           "x_extended (2).csv", "X (2).caf"}));
    EXPECT_TRUE(result.missing.isEmpty());
    const auto entries = zipEntries(result.archivePath);
    ASSERT_EQ(entries.size(), 6);
    // Entry 0 comes from qqqq and entry 4 from rrrr, so numbering did not swap whose file goes
    // where.
    EXPECT_EQ(entries[0].bytes, "qqqq_extended.csv");
    EXPECT_EQ(entries[4].bytes, "rrrr.csv") << "every record keeps its own files";
}

TEST(RecordsExport, AnEntryOf4GiBOrMoreIsWrittenWhole)
{
    // A sparse audio file just over the 32-bit limit of plain ZIP entries.
    const snmRecordModel record = recordWithFiles("tttt", "Long", {".caf"});
    // 4294967296 + 7 bytes: just above what a 32-bit size field can hold, so the entry needs ZIP64
    // sizes.
    const qint64 size = 0x100000000LL + 7;
    ASSERT_TRUE(QFile::resize(record.filePath(".caf"), size));
    const RecordsExport::Result result = RecordsExport::build({record}, kToday);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    // Read by a ZIP64-aware reader (minizip's reader does not take the size from the ZIP64 field).
    QProcess python;
    // Prints each entry's file_size separated by spaces; one entry must give exactly the size
    // written.
    python.start("python3", {"-c", "import sys, zipfile\n"
                                   "print(' '.join(str(i.file_size) for i in zipfile.ZipFile(sys.argv[1]).infolist()))",
                             result.archivePath});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QString::number(size));
}

TEST(RecordsExport, UserNamesBecomeSafeFileNames)
{
    struct Case {
        QString name, title;
    };
    // Cases: ':' '/' '\\' and the other reserved characters become '-', control characters are
    // dropped, and leading and trailing dots and blanks are trimmed ("../../etc" gives
    // "..-..-etc", then "-..-etc"). Long names are cut to kMaxTitleLength.
    const Case cases[] = {
        {"12:30/a", "12-30-a"},
        {QString("bell\aand\ttab\nline"), "bellandtabline"},
        {"../../etc", "-..-etc"},
        {".hidden", "hidden"},
        {" . office", "office"},
        {"a\\b<c>d:e*f?g\"h|i", "a-b-c-d-e-f-g-h-i"},
        {"Office. . ", "Office"},
        {QString(300, 'x'), QString(RecordsExport::kMaxTitleLength, 'x')},
        // 3 bytes each: the most that leaves room for "_extended_logarithm.csv" in 255 bytes.
        {QString(100, QChar(0x58f0)), QString((255 - 23) / 3, QChar(0x58f0))},
    };
    for (const Case& c : cases) {
        snmRecordModel record;
        record.recordName = c.name;
        EXPECT_EQ(RecordsExport::fileTitle(record), c.title) << c.name.toStdString();
    }
}

TEST(RecordsExport, ANameWithNothingLeftForAFileNameGivesWayToTheDateThenTheFileName)
{
    struct Case {
        const char* what;
        QString name;
        bool dated;
        QString title;
    };
    const QString guid = "3f1c0b55-0c38-4fd2-a0a9-2a0d3c6a7d11";
    const QDateTime started(QDate(2026, 12, 13), QTime(10, 5));
    snmRecordModel unnamed;  // the title of a record without a name
    unnamed.lastDate = started;
    // Computed through fileTitle rather than spelled out, so the test does not fix the date
    // format; it only requires the year.
    const QString dateTitle = RecordsExport::fileTitle(unnamed);
    ASSERT_TRUE(dateTitle.contains("2026"));
    // With a start date, a name that trims to nothing gives the date title; without one, the title
    // falls back to fileName.
    const Case cases[] = {
        {"dots and blanks", " . . ", true, dateTitle},
        {"control characters", QString("\t\n\a"), true, dateTitle},
        {"dots without a date", "...", false, guid},
        {"no name without a date", "", false, guid},
    };
    for (const Case& c : cases) {
        snmRecordModel record;
        record.recordName = c.name;
        record.fileName = guid;
        if (c.dated)
            record.lastDate = started;
        EXPECT_EQ(RecordsExport::fileTitle(record), c.title) << c.what;
    }

    // In the archive: no entries named ".caf" or ".csv".
    const QString folder = QDir(FileSystem::documentsDirectory()).filePath("out");
    ASSERT_TRUE(QDir().mkpath(folder));
    snmRecordModel record;
    record.recordName = " . ";
    record.fileName = guid;
    ASSERT_TRUE(RecordsTest::writeFile(record.filePath(".caf")));
    ASSERT_TRUE(RecordsTest::writeFile(record.filePath(".csv")));
    // The third argument is the target folder, here "out" under the documents folder.
    const RecordsExport::Result result = RecordsExport::build({record}, QDateTime(QDate(2026, 12, 13), QTime(12, 0)), folder);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    // With no lastDate set, the title is the fileName, so no entry is a bare suffix such as
    // ".caf".
    EXPECT_EQ(result.entries, (QStringList{guid + ".caf", guid + ".csv"}));
}

TEST(RecordsExport, LongTitlesInAnyScriptFitTheFileNameLimitWithEverySuffix)
{
    // 261 bytes is already over 255 with no suffix at all, so the title must be cut.
    const QString chinese = QString(87, QChar(0x58f0));  // 87 x "声": 261 bytes of UTF-8
    QString emoji;
    for (int i = 0; i < 90; ++i)
        emoji += QString::fromUcs4(U"\U0001F50A");  // 4 bytes each, a surrogate pair in UTF-16
    const QStringList all = {".caf", ".csv", "_extended.csv", "_extended_logarithm.csv"};
    const QList<snmRecordModel> records = {
        recordWithFiles("hhhh", chinese, all),
        recordWithFiles("iiii", chinese, all),  // the same title: " (2)" must fit too
        recordWithFiles("jjjj", emoji, all),
        recordWithFiles("kkkk", "Office", {".caf"}),
    };
    const RecordsExport::Result result = RecordsExport::build(records, kToday);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    // 13 = 4 + 4 + 4 suffixes for the three long names plus one for "Office".
    ASSERT_EQ(result.entries.size(), 13);
    for (const QString& entry : result.entries) {
        const QByteArray utf8 = entry.toUtf8();
        EXPECT_LE(utf8.size(), 255) << "the file-name limit of Linux file systems: " << utf8.constData();
        EXPECT_EQ(QString::fromUtf8(utf8), entry) << "cut between characters";
        EXPECT_FALSE(entry.contains(QChar::ReplacementCharacter)) << utf8.constData();
    }
    // Entry 0 is hhhh's "_extended.csv"; chopping "_extended" after the base name leaves the cut
    // title.
    const QString title = QFileInfo(result.entries[0]).completeBaseName().chopped(QString("_extended").size());
    EXPECT_TRUE(chinese.startsWith(title)) << "a prefix of the name";
    EXPECT_GT(title.size(), 60) << "cut no more than needed";
    EXPECT_TRUE(result.entries.contains(title + ".caf"));
    EXPECT_TRUE(std::any_of(result.entries.cbegin(), result.entries.cend(),
                            [](const QString& e) { return e.endsWith(" (2)_extended_logarithm.csv"); }));
    // Entry 8 is the first entry of the emoji record, jjjj.
    const QString emojiTitle = result.entries[8].chopped(QString("_extended.csv").size());
    EXPECT_TRUE(emoji.startsWith(emojiTitle));
    // Each emoji takes two UTF-16 units, so an odd length would mean a surrogate pair had been
    // split.
    EXPECT_EQ(emojiTitle.size() % 2, 0) << "no half of a surrogate pair";
    EXPECT_EQ(result.entries.last(), "Office.caf");

    const auto entries = zipEntries(result.archivePath);
    ASSERT_EQ(entries.size(), result.entries.size());
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].name, result.entries[i]);
    EXPECT_EQ(entries[2].bytes, "hhhh.caf");
}

TEST(RecordsExport, EntryNamesAreMarkedAsUtf8SoNamesInAnyScriptUnpackIntact)
{
    const QList<snmRecordModel> records = {
        recordWithFiles("nnnn", QString::fromUtf8("B\u00fcro"), {".caf"}),
        recordWithFiles("oooo", QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442"), {".caf"}),
        recordWithFiles("pppp", "Office", {".caf"}),
    };
    const RecordsExport::Result result = RecordsExport::build(records, kToday);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    const auto entries = zipEntries(result.archivePath);
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].name, result.entries[i]);
        // Bit 11 is the ZIP language-encoding flag that marks the entry name as UTF-8.
        EXPECT_TRUE(entries[i].flags & (1u << 11)) << "the UTF-8 name flag of " << entries[i].name.toStdString();
    }

    // A reader that follows the flag (Python's zipfile, like the desktop archive tools) gets the
    // names back as typed.
    QProcess python;
    python.start("python3", {"-c", "import sys, zipfile\n"
                                   "sys.stdout.buffer.write('\\n'.join(zipfile.ZipFile(sys.argv[1]).namelist()).encode())",
                             result.archivePath});
    // Runs only when python3 exists and succeeds; without the flag a reader would decode the names
    // another way.
    if (python.waitForFinished(20000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).split('\n'), result.entries);

    // So does the system's unzip, which translates names of MS-DOS entries from code page 437,
    // and the files come out readable.
    QTemporaryDir unpacked;
    QProcess unzip;
    unzip.start("unzip", {"-q", result.archivePath, "-d", unpacked.path()});
    if (unzip.waitForFinished(20000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0) {
        QStringList names = QDir(unpacked.path()).entryList(QDir::Files);
        QStringList expected = result.entries;
        // Both lists are sorted because the extracted directory listing does not keep archive
        // order.
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected);
        for (const QString& name : std::as_const(names)) {
            QFile file(QDir(unpacked.path()).filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        }
    }
}

TEST(RecordsExport, AFileThatCannotBeReadIsReportedMissingAndTheRestExported)
{
    const QDir documents(FileSystem::documentsDirectory());
    const snmRecordModel broken = recordWithFiles("llll", "Broken", {".caf"});
    // A directory at the CSV path cannot be read as a file, which makes that entry missing.
    ASSERT_TRUE(documents.mkpath("llll.csv"));  // a folder where the CSV file belongs: unreadable
    // No files are written for this record; a directory then takes the place of its audio.
    const snmRecordModel locked = recordWithFiles("uuuu", "Locked", {});
    ASSERT_TRUE(documents.mkpath("uuuu.caf"));  // audio that is there but cannot be read
    const snmRecordModel fine = recordWithFiles("mmmm", "Fine", {".caf", ".csv"});
    const RecordsExport::Result result = RecordsExport::build({broken, locked, fine}, kToday);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    EXPECT_TRUE(result.isPartial()) << "not reported as a full export";
    // Missing files are reported under their entry names (title plus suffix), in record order.
    EXPECT_EQ(result.missing, (QStringList{"Broken.csv", "Locked.caf"}));
    const QStringList expected = {"Broken.caf", "Fine.caf", "Fine.csv"};
    // Broken still exports its readable audio; Locked, with no readable audio, gives no entries.
    EXPECT_EQ(result.entries, expected);
    const auto entries = zipEntries(result.archivePath);
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(entries[i].name, expected[i]);
}

TEST(RecordsExport, AnExportThatCannotWriteReportsTheFailure)
{
    const snmRecordModel record = recordWithFiles("ffff", "A", {".caf"});
    const QString notAFolder = QDir::tempPath() + "/not-a-folder";
    // A regular file stands where the target folder should be, so the archive cannot be created
    // there.
    ASSERT_TRUE(RecordsTest::writeFile(notAFolder));
    const RecordsExport::Result result = RecordsExport::build({record}, kToday, notAFolder);
    EXPECT_FALSE(result.succeeded());
}

}  // namespace
