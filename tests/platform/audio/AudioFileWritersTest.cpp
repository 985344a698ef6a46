/*
 * Checks the audio file writers by writing known signals, then reading back both the bytes and the
 * decoded audio. Two local helpers feed the tests: stereoSine interleaves two sines into
 * left-right frames, and cafChunks walks a CAF file's chunk headers. The CafAacFileWriter tests
 * call create, then write any number of times, then finish, and only then read the file. They
 * check the chunk order, the decoded length with the encoder's lead-in and padding dropped, the
 * levels, the handling of non-finite samples and the magic cookie bytes. The WAV tests read the
 * 44-byte header fields and the 16-bit samples at fixed offsets.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/TestSupport.h"
#include "support/AudioTestFiles.h"
#include "support/LogCapture.h"
#include "support/PulseTestSink.h"
#include "platform/audio/CafAacFileWriter.h"
#include "platform/audio/CafWriter.h"
#include "platform/audio/WavFileWriter.h"

using namespace TestSupport;

namespace {

// Takes each channel's frames from PulseTestSink::sine and interleaves them, left at even and
// right at odd indices, so frames = 3 gives 6 floats.
std::vector<float> stereoSine(double frequency, double leftAmplitude, double rightAmplitude, size_t frames)
{
    const std::vector<float> left = PulseTestSink::sine(frequency, leftAmplitude, frames);
    const std::vector<float> right = PulseTestSink::sine(frequency, rightAmplitude, frames);
    std::vector<float> interleaved(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return interleaved;
}

/// The chunks of a CAF file in order: type and size.
std::vector<std::pair<QByteArray, int64_t>> cafChunks(const QByteArray& file)
{
    std::vector<std::pair<QByteArray, int64_t>> chunks;
    // Chunk headers start after the 8-byte file header. Each is a 4-byte type and an 8-byte
    // big-endian size, so the next header lies 12 + size bytes on. The loop stops once fewer than
    // 12 bytes remain, so a trailing partial header is not listed.
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const int64_t size = qFromBigEndian<qint64>(file.constData() + at + 4);
        chunks.emplace_back(file.mid(at, 4), size);
        at += 12 + size;
    }
    return chunks;
}

struct VariableLengthCase {
    uint64_t value;
    QByteArray bytes;
};

// The value is split into 7-bit groups, highest first, and every byte but the last has its top bit
// set. For example, 128 is 1 × 128 + 0, giving 0x81 then 0x00, and 16384 needs three groups.
TEST(CafWriter, EncodesVariableLengthIntegersSevenBitsPerByteMostSignificantFirst)
{
    const VariableLengthCase cases[] = {
        {0, QByteArray::fromHex("00")},
        {127, QByteArray::fromHex("7f")},
        {128, QByteArray::fromHex("8100")},
        {371, QByteArray::fromHex("8273")},
        {16383, QByteArray::fromHex("ff7f")},
        {16384, QByteArray::fromHex("818000")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CafWriter::variableLengthInteger(c.value).toHex(), c.bytes.toHex()) << c.value;
}

TEST(CafAacFileWriter, WritesACafThatFfmpegDecodesAsStereoAacOfTheWrittenLength)
{
    const QString path = tempPath(QStringLiteral("tone.caf"));
    // 44877 frames is 43 whole packets of 1024 frames plus 845, so the last packet is padded. The
    // read-back length then shows whether that padding is cut off.
    constexpr size_t kFrames = 44100 + 777;  // not a whole number of packets
    const std::vector<float> input = stereoSine(1000, 0.5, 0.05, kFrames);
    auto writer = CafAacFileWriter::create(path, 44100, 2);
    ASSERT_TRUE(writer);
    // Fed in uneven pieces, as the encoder thread does.
    for (size_t at = 0; at < kFrames;) {
        // Piece sizes range from 1000 to 1312 frames: the first is 1000, the second 1000 + 1000 %
        // 313 = 1061, and the last is cut to what remains.
        const size_t n = std::min<size_t>(1000 + at % 313, kFrames - at);
        ASSERT_TRUE(writer->write(input.data() + 2 * at, uint32_t(n)));
        at += n;
    }
    ASSERT_TRUE(writer->finish());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(4), QByteArray("caff"));
    std::vector<QByteArray> types;
    // Every chunk must carry a real, non-negative size once finish has run, and the packet table
    // must come after the audio data.
    for (const auto& [type, size] : cafChunks(bytes)) {
        types.push_back(type);
        EXPECT_GE(size, 0) << type.constData() << " has no final size";
    }
    EXPECT_EQ(types, (std::vector<QByteArray>{"desc", "kuki", "data", "pakt"}));

    const DecodedFile decoded = decodeFile(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.format.codecName, QStringLiteral("aac"));
    EXPECT_EQ(decoded.format.sampleRate, 44100);
    EXPECT_EQ(decoded.format.channels, 2);
    // The encoder's priming and the padding of the last packet are left out: the recording
    // reads back exactly as long as it was written.
    EXPECT_EQ(decoded.frames(), kFrames);
    EXPECT_NEAR(decoded.durationSeconds, double(kFrames) / 44100, 1e-6);
    // Well inside the signal the levels survive the lossy coding.
    EXPECT_NEAR(powerDb(decoded.left, 11025, 33075), sinePowerDb(0.5), 0.5);
    EXPECT_NEAR(powerDb(decoded.right, 11025, 33075), sinePowerDb(0.05), 0.5);
}

TEST(CafAacFileWriter, ReadsBackWithoutTheEncoderLeadInSoASoundStartsWhereItWasRecorded)
{
    const QString path = tempPath(QStringLiteral("onset.caf"));
    // The onset is 0.1 s in; everything before it is digital silence in both channels.
    constexpr size_t kOnset = 4410;
    constexpr size_t kFrames = 22050;
    std::vector<float> input(2 * kFrames, 0.0f);
    for (size_t n = kOnset; n < kFrames; ++n)
        input[2 * n] = input[2 * n + 1] = float(0.5 * std::sin(2 * M_PI * 1000 * double(n - kOnset) / 44100));
    auto writer = CafAacFileWriter::create(path, 44100, 2);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write(input.data(), uint32_t(kFrames)));
    ASSERT_TRUE(writer->finish());

    const DecodedFile decoded = decodeFile(path);
    ASSERT_EQ(decoded.frames(), kFrames);
    // A 0.5 sine first exceeds 0.1 where its sine passes 0.2, about 1.4 frames after the onset,
    // since a 1 kHz period is 44.1 frames. The tolerance of 12 frames around onset + 3 allows
    // roughly a quarter period of about 11 frames.
    const auto loud = std::find_if(decoded.left.begin(), decoded.left.end(), [](float x) { return std::abs(x) > 0.1f; });
    ASSERT_NE(loud, decoded.left.end());
    // The first loud sample of a 1 kHz sine lies within its first quarter period after the onset.
    EXPECT_NEAR(double(loud - decoded.left.begin()), double(kOnset) + 3, 12);
}

TEST(CafAacFileWriter, BadSamplesBecomeSilenceAndTheFileKeepsItsWholeLengthAndPacketTable)
{
    const QString path = tempPath(QStringLiteral("bad-samples.caf"));
    constexpr size_t kFrames = 44100;
    std::vector<float> input = stereoSine(1000, 0.5, 0.5, kFrames);
    // NaN, both infinities, and a finite value far beyond full scale.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 1e30f};
    for (size_t i = 0; i < std::size(bad); ++i)
        input[2 * (5000 + 3000 * i)] = bad[i];  // left channel, a few packets apart
    auto writer = CafAacFileWriter::create(path, 44100, 2);
    ASSERT_TRUE(writer);
    // The write still reports success; bad samples alone do not make it fail.
    EXPECT_TRUE(writer->write(input.data(), uint32_t(kFrames)));
    ASSERT_TRUE(writer->finish());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto chunks = cafChunks(file.readAll());
    ASSERT_EQ(chunks.size(), 4u);
    EXPECT_EQ(chunks.back().first, QByteArray("pakt"));
    const DecodedFile decoded = decodeFile(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.frames(), kFrames);
    EXPECT_TRUE(std::all_of(decoded.left.begin(), decoded.left.end(), [](float x) { return std::isfinite(x); }));
    // The right channel is measured over its second half, from frame 22050, well after the last
    // bad sample at frame 14000.
    EXPECT_NEAR(powerDb(decoded.right, 22050, 44100), sinePowerDb(0.5), 0.5) << "the audio after them survives";
}

TEST(CafAacFileWriter, MagicCookieIsAnEsDescriptorAroundTheAudioSpecificConfig)
{
    const QByteArray config = QByteArray::fromHex("1210");  // AAC-LC, 44100 Hz, stereo
    // 128000 is the bit rate passed in; it appears twice in the decoder config as 0x0001f400.
    const QByteArray cookie = CafAacFileWriter::magicCookie(config, 128000);
    EXPECT_EQ(cookie.toHex(), QByteArray("00000000"       // version and flags
                                         "0319000000"     // ES descriptor, id 0, no flags
                                         "0411" "4015" "000000" "0001f400" "0001f400"  // decoder config
                                         "0502" "1210"    // decoder-specific info
                                         "060102"));      // sync layer config
}

TEST(CafAacFileWriter, RefusesAFolderItCannotWriteInWithALoggedError)
{
    LogCapture log;
    // A path under folders that do not exist yields no writer, and the failure is logged with the
    // text checked below.
    EXPECT_FALSE(CafAacFileWriter::create(tempPath(QStringLiteral("missing/folder/x.caf")), 44100, 2));
    EXPECT_TRUE(log.contains(QStringLiteral("Cannot write the audio file")));
}

TEST(WavFileWriter, WritesA16BitPcmHeaderWithTheFinalSizes)
{
    const QString path = tempPath(QStringLiteral("pcm.wav"));
    // Six samples over two channels make three frames, which is 12 bytes of 16-bit data after the
    // 44-byte header.
    ASSERT_TRUE(writeWavFile(path, {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f}, 2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 44 + 12);
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto s16 = [&](int at) { return qFromLittleEndian<qint16>(bytes.constData() + at); };
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus 12 data bytes.
    EXPECT_EQ(u32(4), 36u + 12u);
    EXPECT_EQ(bytes.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u16(20), 1);           // linear PCM
    EXPECT_EQ(u16(22), 2);           // channels
    EXPECT_EQ(u32(24), 44100u);      // sample rate
    // 44100 frames per second times 4 bytes per frame, that is 2 channels × 2 bytes.
    EXPECT_EQ(u32(28), 44100u * 4);  // bytes per second
    EXPECT_EQ(u16(32), 4);           // bytes per frame
    EXPECT_EQ(u16(34), 16);          // bits per sample
    EXPECT_EQ(bytes.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32(40), 12u);
    // Samples rounded to 16 bits, beyond full scale clipped.
    const qint16 expected[] = {0, 32767, -32767, 16384, 32767, -32767};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s16(44 + 2 * i), expected[i]) << "sample " << i;
}

TEST(WavFileWriter, WritesAMonoInputToEveryChannel)
{
    const QString path = tempPath(QStringLiteral("mono-input.wav"));
    // With the last argument true, each input value is one mono frame, copied to both channels.
    auto writer = WavFileWriter::create(path, 44100, 2, true);
    ASSERT_TRUE(writer);
    const float input[] = {0.5f, -1.0f, 0.25f};
    ASSERT_TRUE(writer->write(input, 3));
    ASSERT_TRUE(writer->finish());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 44 + 12);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), 12u);
    // Each mono sample appears twice; 0.25 × 32767 = 8191.75 rounds to 8192.
    const qint16 expected[] = {16384, 16384, -32767, -32767, 8192, 8192};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i), expected[i]) << "sample " << i;
}

}  // namespace
