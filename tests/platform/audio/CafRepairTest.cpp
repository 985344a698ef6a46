// AAC records in CAF files that were cut short (a full disk, a crash): what was recorded before
// the cut still reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <vector>

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/CafAacFileWriter.h"
#include "platform/audio/CafRepair.h"
#include "platform/audio/CafWriter.h"
#include "support/AudioTestFiles.h"
#include "support/CafTestFile.h"
#include "support/HeldCafRepairs.h"
#include "support/TestSupport.h"

namespace {

// Amplitude of the tone the tests write; decoded levels are checked against a sine of this
// amplitude.
constexpr double kCutToneAmplitude = 0.5;

// Replaces any earlier content and answers true only when the file opened and every byte was
// written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(CafCutShort, ReadsBackUpToTheCutWithTheWriterOwnPacketBoundaries)
{
    const QString path = TestSupport::tempPath("cut.caf");
    // Ten seconds of tone gives more than 400 packets, which the next check requires before
    // cutting at packet 300.
    const QByteArray complete = TestSupport::writeToneCaf(path, 10.0, kCutToneAmplitude);  // several repair windows long
    ASSERT_FALSE(complete.isEmpty());
    const std::vector<uint32_t> written = TestSupport::cafPacketSizes(complete);
    ASSERT_GT(written.size(), 400u);

    // Cut in the middle of packet 300, as a full disk or a crash leaves it.
    qsizetype before = 0;
    // before becomes the byte count of packets 0 to 299, so the cut keeps those whole and drops
    // the rest.
    for (size_t i = 0; i < 300; ++i)
        before += written[i];
    ASSERT_TRUE(writeBytes(path, TestSupport::cutCafShort(complete, before + written[300] / 2)));

    ASSERT_EQ(CafRepair::repairIfCutShort(path), CafRepair::Outcome::Repaired);
    const TestSupport::DecodedFile decoded = TestSupport::decodeFile(path);
    ASSERT_TRUE(decoded.opened) << "a file without its packet table is completed";
    // The expected length is one packet fewer than the 300 kept: 299 × 1024 = 306176 frames, about
    // 6.943 s.
    const double expectedSeconds = (300.0 * 1024 - 1024) / 44100;
    EXPECT_NEAR(decoded.durationSeconds, expectedSeconds, 1e-3);
    EXPECT_NEAR(double(decoded.frames()), expectedSeconds * 44100, 1.0);
    // Measured from 1 s to 5 s, well inside what was kept.
    EXPECT_NEAR(TestSupport::powerDb(decoded.left, 44100, 5 * 44100), TestSupport::sinePowerDb(kCutToneAmplitude), 0.5);

    QFile repaired(path);
    ASSERT_TRUE(repaired.open(QIODevice::ReadOnly));
    const std::vector<uint32_t> found = TestSupport::cafPacketSizes(repaired.readAll());
    // The rebuilt packet table must list the writer's own sizes for the first 300 packets.
    EXPECT_EQ(found, std::vector<uint32_t>(written.begin(), written.begin() + 300)) << "the packets as they were written";
    EXPECT_EQ(CafRepair::repairIfCutShort(path), CafRepair::Outcome::NotNeeded) << "complete now";
}

TEST(CafCutShort, AFullDiskKeepsTheAudioWrittenBeforeIt)
{
    const QString path = TestSupport::tempPath("full.caf");
    constexpr size_t kFrames = 10 * 44100;
    const std::vector<float> stereo = TestSupport::stereoTone(kCutToneAmplitude, kFrames);

    // Room for a few seconds: writes beyond it fail as on a full disk.
    constexpr rlim_t kRoom = 48 * 1024;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With RLIMIT_FSIZE at 48 KiB, a write past that size fails. SIGXFSZ is ignored so the write
    // returns an error instead of the signal ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = kRoom;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool wroteAll = true;
    bool finished = true;
    {
        auto writer = CafAacFileWriter::create(path, 44100, 2);
        ASSERT_TRUE(writer);
        // Writes pieces of 0.1 s until the first write that fails.
        for (size_t at = 0; at < kFrames && wroteAll; at += 4410)
            wroteAll = writer->write(stereo.data() + 2 * at, 4410);
        finished = writer->finish();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The old limit and handler are put back before the checks, so later tests can write files of
    // any size.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(wroteAll) << "the write that found the disk full says so";
    (void)finished;  // whether the table still fitted depends on where the disk filled

    // Any outcome but Failed is accepted, since finish may or may not have managed to write the
    // packet table.
    EXPECT_NE(CafRepair::repairIfCutShort(path), CafRepair::Outcome::Failed);
    const TestSupport::DecodedFile decoded = TestSupport::decodeFile(path);
    ASSERT_TRUE(decoded.opened);
    // The bounds allow for wherever the 48 KiB ran out: more than 1.5 s and less than 9 of the 10
    // s written.
    EXPECT_GT(decoded.durationSeconds, 1.5) << "the seconds before the disk filled";
    EXPECT_LT(decoded.durationSeconds, 9.0) << "and none after";
    // Measured from 0.5 s to 1.25 s, inside the part kept.
    EXPECT_NEAR(TestSupport::powerDb(decoded.left, 22050, 55125), TestSupport::sinePowerDb(kCutToneAmplitude), 0.5);
}

TEST(CafCutShort, AFileBeingWrittenIsLeftAlone)
{
    const QString path = TestSupport::tempPath("open.caf");
    const std::vector<float> silence(2 * 44100, 0.0f);
    auto writer = CafAacFileWriter::create(path, 44100, 2);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write(silence.data(), 44100));
    const qint64 size = QFileInfo(path).size();
    // The writer has not finished, so the file lacks its final table; repair must still report
    // NotNeeded and leave the file's size unchanged.
    EXPECT_EQ(CafRepair::repairIfCutShort(path), CafRepair::Outcome::NotNeeded);
    EXPECT_EQ(QFileInfo(path).size(), size);
    ASSERT_TRUE(writer->finish());
    EXPECT_TRUE(TestSupport::decodeFile(path).opened);
}

TEST(CafCutShort, AFileWithoutAnyWholePacketIsReportedAndLeftAsItIs)
{
    const QString path = TestSupport::tempPath("empty-cut.caf");
    const QByteArray complete = TestSupport::writeToneCaf(path, 1.0, kCutToneAmplitude);
    ASSERT_FALSE(complete.isEmpty());
    // The cut keeps 5 bytes of audio, less than one packet. Nothing can be kept, so the file must
    // stay byte for byte as it was.
    const QByteArray cut = TestSupport::cutCafShort(complete, 5);
    ASSERT_TRUE(writeBytes(path, cut));
    EXPECT_EQ(CafRepair::repairIfCutShort(path), CafRepair::Outcome::Failed);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), cut);
}

TEST(CafCutShort, OpeningACutFileNeverCompletesItThere)
{
    const QString path = TestSupport::tempPath("opened-cut.caf");
    const QByteArray cut = TestSupport::writeCutToneCaf(path, 3.0, 100, 90);
    ASSERT_FALSE(cut.isEmpty());
    const TestSupport::HeldCafRepairs repairs(path);
    AudioFileReader reader;
    EXPECT_FALSE(reader.open(path)) << "it reads once a worker has completed it";
    // Opening the cut file for reading must start no repair, leave its bytes as cut and leave no
    // completing copy beside it.
    EXPECT_EQ(repairs.attempts(), 0);
    EXPECT_EQ(TestSupport::fileBytes(path), cut);
    EXPECT_FALSE(QFile::exists(CafRepair::completingCopyPath(path)));
}

TEST(CafCutShort, ALongRepairHoldsUpNoRepairOfAnotherFile)
{
    const QString slow = TestSupport::tempPath("slow-cut.caf");
    const QString quick = TestSupport::tempPath("quick-cut.caf");
    ASSERT_FALSE(TestSupport::writeCutToneCaf(slow, 3.0, 100, 90).isEmpty());
    ASSERT_FALSE(TestSupport::writeCutToneCaf(quick, 3.0, 100, 90).isEmpty());
    std::atomic<int> slowOutcome{-1};
    TestSupport::HeldCafRepairs repairs(slow);
    // The slow file's repair runs on its own thread and is held once it starts. waitUntil makes
    // sure it is holding before the quick file is repaired.
    repairs.runOnItsOwnThread([&] { slowOutcome = int(CafRepair::repairIfCutShort(slow)); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return repairs.holding(); }));

    EXPECT_EQ(CafRepair::repairIfCutShort(quick), CafRepair::Outcome::Repaired);
    EXPECT_TRUE(repairs.holding()) << "done while the other file's repair still runs";
    AudioFileReader reader;
    EXPECT_TRUE(reader.open(quick)) << "and it reads meanwhile";
    repairs.releaseAndJoin();
    EXPECT_FALSE(repairs.heldTooLong());
    // After release, the held repair goes on and completes its own file.
    EXPECT_EQ(slowOutcome, int(CafRepair::Outcome::Repaired));
}

TEST(CafCutShort, OnlyCopiesNoRepairIsWritingCountAsLeftOver)
{
    const QString folder = TestSupport::tempPath("leftovers");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString running = QDir(folder).filePath("running.caf");
    const QString killed = QDir(folder).filePath("killed.caf");
    const QByteArray runningCut = TestSupport::writeCutToneCaf(running, 3.0, 100, 90);
    const QByteArray killedCut = TestSupport::writeCutToneCaf(killed, 3.0, 100, 90);
    ASSERT_FALSE(runningCut.isEmpty());
    ASSERT_FALSE(killedCut.isEmpty());
    // killed gets a completing copy with no repair running, as a process ended mid-repair would
    // leave it.
    ASSERT_TRUE(writeBytes(CafRepair::completingCopyPath(killed), killedCut));
    TestSupport::HeldCafRepairs repairs(running);
    repairs.runOnItsOwnThread([&] { CafRepair::repairIfCutShort(running); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return repairs.holding(); }));
    // running's repair is held while its copy path gets content, so that copy belongs to a live
    // repair.
    ASSERT_TRUE(writeBytes(CafRepair::completingCopyPath(running), "being written"));

    // Only killed's copy is removed; the copy of the running repair is left alone, so the count is
    // 1.
    EXPECT_EQ(CafRepair::removeLeftoverCopies(folder), 1);
    EXPECT_FALSE(QFile::exists(CafRepair::completingCopyPath(killed)));
    EXPECT_EQ(TestSupport::fileBytes(killed), killedCut) << "the original stays as it was";
    EXPECT_TRUE(QFile::exists(CafRepair::completingCopyPath(running))) << "the running repair's copy is left to it";
    repairs.releaseAndJoin();
    // Once released, the running repair completes its file.
    EXPECT_FALSE(CafRepair::isCutShort(running));
}

}  // namespace
