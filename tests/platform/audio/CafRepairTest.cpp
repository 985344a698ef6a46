// AAC records in CAF files that were cut short (a full disk, a crash): what was recorded before
// the cut still reads.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <sys/resource.h>

#include <csignal>
#include <vector>

#include "platform/audio/CafAacFileWriter.h"
#include "platform/audio/CafRepair.h"
#include "platform/audio/CafWriter.h"
#include "support/AudioTestFiles.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

constexpr double kCutToneAmplitude = 0.5;

/// `seconds` of a 1 kHz tone on both channels, written as a complete AAC CAF at `path`.
QByteArray completeToneCaf(const QString& path, double seconds)
{
    const size_t frames = size_t(seconds * 44100);
    const std::vector<float> mono = PulseTestSink::sine(1000, kCutToneAmplitude, frames);
    std::vector<float> stereo(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    auto writer = CafAacFileWriter::create(path, 44100, 2);
    if (!writer || !writer->write(stereo.data(), uint32_t(frames)) || !writer->finish())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Where a chunk of a CAF file begins, or -1.
qsizetype cafChunkAt(const QByteArray& caf, const char* type)
{
    for (qsizetype at = 8; at + 12 <= caf.size();) {
        if (caf.mid(at, 4) == type)
            return at;
        at += 12 + qFromBigEndian<qint64>(caf.constData() + at + 4);
    }
    return -1;
}

/// The packet sizes of a complete CAF's table.
std::vector<uint32_t> cafPacketSizes(const QByteArray& caf)
{
    std::vector<uint32_t> sizes;
    const qsizetype pakt = cafChunkAt(caf, "pakt");
    if (pakt < 0)
        return sizes;
    const qint64 count = qFromBigEndian<qint64>(caf.constData() + pakt + 12);
    qsizetype at = pakt + 12 + 24;
    for (qint64 i = 0; i < count && at < caf.size(); ++i) {
        uint32_t value = 0;
        uint8_t byte = 0;
        do {
            byte = uint8_t(caf[at++]);
            value = value << 7 | (byte & 0x7f);
        } while (byte & 0x80);
        sizes.push_back(value);
    }
    return sizes;
}

/// `complete` as its writer left it when cut `cut` bytes into its packet data: no table, the
/// data size unknown.
QByteArray cutShort(const QByteArray& complete, qsizetype cut)
{
    const qsizetype data = cafChunkAt(complete, "data");
    QByteArray bytes = complete.left(data + 12 + 4 + cut);
    const QByteArray unknown(8, '\xff');
    bytes.replace(data + 4, 8, unknown);
    return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(CafCutShort, ReadsBackUpToTheCutWithTheWriterOwnPacketBoundaries)
{
    const QString path = TestSupport::tempPath("cut.caf");
    const QByteArray complete = completeToneCaf(path, 10.0);  // several repair windows long
    ASSERT_FALSE(complete.isEmpty());
    const std::vector<uint32_t> written = cafPacketSizes(complete);
    ASSERT_GT(written.size(), 400u);

    // Cut in the middle of packet 300, as a full disk or a crash leaves it.
    qsizetype before = 0;
    for (size_t i = 0; i < 300; ++i)
        before += written[i];
    ASSERT_TRUE(writeBytes(path, cutShort(complete, before + written[300] / 2)));

    const TestSupport::DecodedFile decoded = TestSupport::decodeFile(path);
    ASSERT_TRUE(decoded.opened) << "a file without its packet table is completed";
    const double expectedSeconds = (300.0 * 1024 - 1024) / 44100;
    EXPECT_NEAR(decoded.durationSeconds, expectedSeconds, 1e-3);
    EXPECT_NEAR(double(decoded.frames()), expectedSeconds * 44100, 1.0);
    EXPECT_NEAR(TestSupport::powerDb(decoded.left, 44100, 5 * 44100), TestSupport::sinePowerDb(kCutToneAmplitude), 0.5);

    QFile repaired(path);
    ASSERT_TRUE(repaired.open(QIODevice::ReadOnly));
    const std::vector<uint32_t> found = cafPacketSizes(repaired.readAll());
    EXPECT_EQ(found, std::vector<uint32_t>(written.begin(), written.begin() + 300)) << "the packets as they were written";
    EXPECT_EQ(CafRepair::repairIfCutShort(path), CafRepair::Outcome::NotNeeded) << "complete now";
}

TEST(CafCutShort, AFullDiskKeepsTheAudioWrittenBeforeIt)
{
    const QString path = TestSupport::tempPath("full.caf");
    constexpr size_t kFrames = 10 * 44100;
    const std::vector<float> tone = PulseTestSink::sine(1000, kCutToneAmplitude, kFrames);
    std::vector<float> stereo(kFrames * 2);
    for (size_t i = 0; i < kFrames; ++i)
        stereo[2 * i] = stereo[2 * i + 1] = tone[i];

    // Room for a few seconds: writes beyond it fail as on a full disk.
    constexpr rlim_t kRoom = 48 * 1024;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = kRoom;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool wroteAll = true;
    bool finished = true;
    {
        auto writer = CafAacFileWriter::create(path, 44100, 2);
        ASSERT_TRUE(writer);
        for (size_t at = 0; at < kFrames && wroteAll; at += 4410)
            wroteAll = writer->write(stereo.data() + 2 * at, 4410);
        finished = writer->finish();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(wroteAll) << "the write that found the disk full says so";
    (void)finished;  // whether the table still fitted depends on where the disk filled

    const TestSupport::DecodedFile decoded = TestSupport::decodeFile(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_GT(decoded.durationSeconds, 1.5) << "the seconds before the disk filled";
    EXPECT_LT(decoded.durationSeconds, 9.0) << "and none after";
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
    EXPECT_EQ(CafRepair::repairIfCutShort(path), CafRepair::Outcome::NotNeeded);
    EXPECT_EQ(QFileInfo(path).size(), size);
    ASSERT_TRUE(writer->finish());
    EXPECT_TRUE(TestSupport::decodeFile(path).opened);
}

TEST(CafCutShort, AFileWithoutAnyWholePacketIsReportedAndLeftAsItIs)
{
    const QString path = TestSupport::tempPath("empty-cut.caf");
    const QByteArray complete = completeToneCaf(path, 1.0);
    ASSERT_FALSE(complete.isEmpty());
    const QByteArray cut = cutShort(complete, 5);
    ASSERT_TRUE(writeBytes(path, cut));
    EXPECT_EQ(CafRepair::repairIfCutShort(path), CafRepair::Outcome::Failed);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), cut);
}

}  // namespace
