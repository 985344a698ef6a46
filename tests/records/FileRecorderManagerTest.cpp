/*
 * Checks the shared record manager, which names each record with a random lower-case guid and
 * writes a readings CSV into the documents folder. For every reading line it also pulls one
 * spectrum frame from a replaceable source and folds it into that record's detailed statistics.
 * The fixture swaps in a counting frame source before each test, so a test can compare frames
 * taken with lines written. The manager is a process-wide singleton, so each test calls
 * startRecording to get a fresh record and fresh statistics.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "RecordsTestSupport.h"
#include "platform/foundation/FileSystem.h"
#include "records/FileRecorderManager.h"
#include "records/Guid.h"

namespace {

using RecordsTest::readFile;
using RecordsTest::writeFile;

class FileRecorderManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each call raises the count and returns four bins whose first bin falls by 1 dB per call,
        // so the first frame starts at -41 dB, the next at -42 dB and so on.
        manager().setSpectrumFrameSource([this] {
            ++framesTaken;
            return QList<float>{-40.0f - float(framesTaken), -80.0f, -100.0f, -60.0f};
        });
    }
    static FileRecorderManager& manager() { return FileRecorderManager::sharedRecoder(); }

    // Incremented once per frame pulled, so it should equal the number of lines written.
    int framesTaken = 0;
};

// For each weighting, startRecording must announce the new name exactly once. It returns the path
// of a .caf that does not exist yet in the documents folder, creates the CSV holding only a header
// that names the weighting, and starts with empty statistics.
TEST_F(FileRecorderManagerTest, ANewRecordHasAGuidNameAndACsvHeaderOfItsWeighting)
{
    struct Case {
        QString weighting;
        QString header;
    };
    for (const Case& c : {Case{"dB-A", "Date,Time,Current (dB-A),Max (dB-A), Average (dB-A)\n"},
                          Case{"dB-C", "Date,Time,Current (dB-C),Max (dB-C), Average (dB-C)\n"}}) {
        QSignalSpy announced(&manager(), &FileRecorderManager::currentRecordNameChanged);
        const QString cafPath = manager().startRecording(c.weighting);
        const QString name = manager().currentRecordName();
        EXPECT_TRUE(Guid::guidFromString(name));
        EXPECT_EQ(name, Guid(name).description()) << "36 lower-case characters";
        ASSERT_EQ(announced.count(), 1);
        EXPECT_EQ(announced.first().first().toString(), name);
        EXPECT_EQ(cafPath, FileRecorderManager::pathForDocumentWithName(name + ".caf"));
        EXPECT_EQ(QFileInfo(cafPath).absolutePath(), QDir(FileSystem::documentsDirectory()).absolutePath());
        EXPECT_FALSE(QFile::exists(cafPath));
        EXPECT_EQ(readFile(manager().currentRecordFilePath("csv")), c.header);
        EXPECT_FALSE(manager().currentDetailedData()->hasData());
    }
}

// The extended-CSV setting is off by default here. Each of the two lines still lands in the CSV
// and pulls one frame, giving two frames and two averaging iterations. Even so,
// saveExtendedCSVFiles creates neither statistics file.
TEST_F(FileRecorderManagerTest, WithTheSwitchOffReadingsStillGatherStatisticsButNoStatisticsFilesAreWritten)
{
    // The noise report of a default install depends on these statistics.
    manager().startRecording("dB-A");
    manager().writeReadingToFile("Dec 13 2026,3:04:05 PM,64,70,60\n");
    manager().writeReadingToFile("Dec 13 2026,3:04:06 PM,65,70,61\n");
    EXPECT_TRUE(readFile(manager().currentRecordFilePath("csv"))
                    .endsWith("Average (dB-A)\nDec 13 2026,3:04:05 PM,64,70,60\nDec 13 2026,3:04:06 PM,65,70,61\n"));
    EXPECT_EQ(framesTaken, 2);
    EXPECT_TRUE(manager().currentDetailedData()->hasData());
    EXPECT_EQ(manager().currentDetailedData()->currentAvgIteration(), 2u);
    manager().saveExtendedCSVFiles();
    const QString name = manager().currentRecordName();
    EXPECT_FALSE(QFile::exists(FileRecorderManager::pathForDocumentWithName(name + "_extended.csv")));
    EXPECT_FALSE(QFile::exists(FileRecorderManager::pathForDocumentWithName(name + "_extended_logarithm.csv")));
}

TEST_F(FileRecorderManagerTest, WithTheSwitchOnEveryLineSamplesOneFrameAndASaveWritesBothStatisticsFiles)
{
    // A loud frame and two quiet ones: their decibels average -60, their energy -24.77.
    const QList<QList<float>> frames = {{-20.0f, -80.0f, -100.0f, -60.0f},
                                        {-80.0f, -80.0f, -100.0f, -60.0f},
                                        {-80.0f, -80.0f, -100.0f, -60.0f}};
    // Replaces the fixture's source with three fixed frames. QList::value returns an empty list
    // past index 2, so a fourth line would fold an empty frame.
    manager().setSpectrumFrameSource([&] { return frames.value(framesTaken++); });
    // Switched on before the record starts and before any line is written.
    ASSERT_TRUE(RecordsTest::enableExtendedCsv());
    manager().startRecording("dB-A");
    for (int i = 0; i < 3; ++i)
        manager().writeReadingToFile("line\n");
    EXPECT_EQ(framesTaken, 3);
    EXPECT_EQ(manager().currentDetailedData()->currentAvgIteration(), 3u);

    // Worked numbers for bin 0: the frames give (-20 - 80 - 80) / 3 = -60 as the decibel mean. The
    // energy mean is 10 log10((1e-2 + 2e-8) / 3), which is about -24.77.
    manager().saveExtendedCSVFiles();
    const QString name = manager().currentRecordName();
    EXPECT_EQ(readFile(FileRecorderManager::pathForDocumentWithName(name + "_extended.csv")),
              ",MIN,MAX,AVG\n"
              "30Hz,-80.000000,-20.000000,-60.000000\n"
              "5535Hz,-80.000000,-80.000000,-80.000000\n"
              "11040Hz,-100.000000,-100.000000,-100.000000\n"
              "16545Hz,-60.000000,-60.000000,-60.000000\n")
        << "the AVG column is the mean of the frames' decibels";
    // The logarithmic file has rows for only two of the four bins.
    EXPECT_EQ(readFile(FileRecorderManager::pathForDocumentWithName(name + "_extended_logarithm.csv")),
              ",MIN,MAX,AVG\n"
              "29Hz,-80.000000,-20.000000,-60.000000\n"
              "813Hz,-80.000000,-80.000000,-80.000000\n");
    EXPECT_NEAR(manager().currentDetailedData()->avgArray().value(0), -24.77f, 0.01f)
        << "the noise report's statistics keep their energy average";

    // Starting another record replaces the statistics, so hasData goes back to false.
    manager().startRecording("dB-A");
    EXPECT_FALSE(manager().currentDetailedData()->hasData()) << "each record gets its own statistics";
}

// Two records are started, and clearing must remove only the second one's csv, caf and wav files.
// The first record's caf and csv stay. A line written after clearing must not recreate the CSV.
TEST_F(FileRecorderManagerTest, ClearingDeletesOnlyTheCurrentRecordsAudioAndReadings)
{
    manager().startRecording("dB-A");
    const QString first = manager().currentRecordName();
    ASSERT_TRUE(writeFile(manager().currentRecordFilePath("caf")));
    manager().startRecording("dB-A");
    ASSERT_TRUE(writeFile(manager().currentRecordFilePath("caf")));
    ASSERT_TRUE(writeFile(manager().currentRecordFilePath("wav")));
    manager().clearCurrentRecordFiles();
    for (const char* extension : {"csv", "caf", "wav"})
        EXPECT_FALSE(QFile::exists(manager().currentRecordFilePath(extension))) << extension;
    EXPECT_TRUE(QFile::exists(FileRecorderManager::pathForDocumentWithName(first + ".caf")));
    EXPECT_TRUE(QFile::exists(FileRecorderManager::pathForDocumentWithName(first + ".csv")));
    manager().writeReadingToFile("after clearing\n");  // dropped: no file reappears
    EXPECT_FALSE(QFile::exists(manager().currentRecordFilePath("csv")));
}

// A plain file sits where the documents folder belongs. startRecording still returns a name-based
// .caf path, and writing a line neither fails loudly nor turns the file back into a folder.
// saveExtendedCSVFile then reports false.
TEST_F(FileRecorderManagerTest, AnUnusableDocumentsFolderLosesTheLinesButNotTheRecord)
{
    const QString documents = FileSystem::documentsDirectory();
    ASSERT_TRUE(QDir(documents).removeRecursively());
    ASSERT_TRUE(writeFile(documents));  // a plain file where the folder belongs

    const QString cafPath = manager().startRecording("dB-A");
    EXPECT_TRUE(cafPath.endsWith(manager().currentRecordName() + ".caf"));
    manager().writeReadingToFile("a line\n");
    EXPECT_TRUE(QFileInfo(documents).isFile());
    EXPECT_FALSE(manager().saveExtendedCSVFile());
}

}  // namespace
