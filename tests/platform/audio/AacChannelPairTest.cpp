#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AacChannelPair.h"
#include "platform/audio/AacEncoder.h"
#include "platform/audio/CafAacFileWriter.h"
#include "support/AudioTestFiles.h"
#include "support/TestSupport.h"

using namespace TestSupport;

namespace {

/// Bytes from a string of '0' and '1' (other characters ignored), zero-padded to whole bytes.
QByteArray fromBits(const char* bits)
{
    QByteArray bytes;
    int used = 0;
    for (const char* c = bits; *c; ++c) {
        if (*c != '0' && *c != '1')
            continue;
        if (used % 8 == 0)
            bytes.append('\0');
        if (*c == '1')
            bytes.back() = char(uint8_t(bytes.back()) | (0x80u >> (used % 8)));
        ++used;
    }
    return bytes;
}

QByteArray pair(const QByteArray& frame)
{
    return AacChannelPair::fromSingleChannelFrame(reinterpret_cast<const uint8_t*>(frame.constData()), int(frame.size()));
}

/// Bursts of a 3 kHz tone after silence (their onsets make the encoder switch to short windows)
/// over a steady quieter 440 Hz tone.
std::vector<float> burstsOverTone(size_t frames)
{
    std::vector<float> samples(frames);
    for (size_t n = 0; n < frames; ++n) {
        const double t = double(n) / 44100;
        const bool burst = n % 4410 >= 3000;
        samples[n] = float(0.2 * std::sin(2 * M_PI * 440 * t) + (burst ? 0.6 * std::sin(2 * M_PI * 3000 * t) : 0.0));
    }
    return samples;
}

TEST(AacChannelPair, WritesTheChannelStreamTwiceInAChannelPairWithACommonWindow)
{
    // A single channel element with no coded bands: tag 5, global gain 128, ics_info (long
    // window, no bands, no predictor), section/pulse/TNS/gain-control flags, end element.
    const QByteArray single = fromBits("000 0101 10000000 0 00 0 000000 0 000 111");
    const QByteArray expected = fromBits("001 0101 1"           // channel pair, tag 5, common window
                                         "0 00 0 000000 0 00"   // ics_info once, no mid/side
                                         "10000000 000"         // first channel
                                         "10000000 000"         // second channel
                                         "111");
    EXPECT_EQ(pair(single).toHex(), expected.toHex());

    // A fill element before the channel is kept as it was.
    const QByteArray filled = fromBits("110 0010 10101010 01010101 000 0101 10000000 0 00 0 000000 0 000 111");
    const QByteArray filledExpected = fromBits("110 0010 10101010 01010101 001 0101 1 0 00 0 000000 0 00 10000000 000 10000000 000 111");
    EXPECT_EQ(pair(filled).toHex(), filledExpected.toHex());
}

TEST(AacChannelPair, RefusesFramesThatAreNotOneAacLowComplexityChannel)
{
    const struct {
        const char* what;
        QByteArray frame;
    } cases[] = {
        {"empty", {}},
        {"no end element", QByteArray(8, '\0')},
        {"a channel pair already", fromBits("001 0000 1 0 00 0 000000 0 00 10000000 000 10000000 000 111")},
        {"cut inside ics_info", fromBits("000 0000 10000000 0 111")},
        {"a predictor (not AAC-LC)", fromBits("000 0000 10000000 0 00 0 000001 1 000 111")},
        {"a fill element running past the end", fromBits("110 1111 11111111 000 0000 111")},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(pair(c.frame).isEmpty()) << c.what;
}

TEST(AacChannelPair, SetsTheChannelConfigurationOfAnAudioSpecificConfig)
{
    const auto mono = AacEncoder::create(44100, 1, 64000);
    const auto stereo = AacEncoder::create(44100, 2, 128000);
    ASSERT_TRUE(mono && stereo);
    ASSERT_NE(mono->audioSpecificConfig(), stereo->audioSpecificConfig());
    EXPECT_EQ(AacChannelPair::withChannelConfiguration(mono->audioSpecificConfig(), 2).toHex(), stereo->audioSpecificConfig().toHex());
    EXPECT_TRUE(AacChannelPair::withChannelConfiguration(QByteArray::fromHex("f8"), 2).isEmpty()) << "escaped object type";
    EXPECT_TRUE(AacChannelPair::withChannelConfiguration(QByteArray::fromHex("12"), 2).isEmpty()) << "too short";
}

TEST(AacChannelPair, AMonoRecordDecodesAsTwoIdenticalChannelsOfTheInput)
{
    constexpr size_t kFrames = 2 * 44100 + 333;
    const std::vector<float> input = burstsOverTone(kFrames);

    // The packets are channel pairs, and the fixture makes the encoder use short windows too
    // (their ics_info has a different length).
    const auto encoder = AacEncoder::createMonoAsStereo(44100);
    ASSERT_TRUE(encoder);
    int pairs = 0;
    int shortWindowPairs = 0;
    const AacEncoder::PacketSink inspect = [&](const uint8_t* data, int size) {
        const uint32_t id = data[0] >> 5;
        if (size > 2 && id == 1) {  // a fill element may come first now and then: not counted
            ++pairs;
            shortWindowPairs += ((data[1] >> 5) & 3) == 2;  // window sequence: bits 9 and 10
        }
        return true;
    };
    ASSERT_TRUE(encoder->encode(input.data(), uint32_t(kFrames), inspect));
    ASSERT_TRUE(encoder->flush(inspect));
    EXPECT_GT(pairs, 80);
    EXPECT_GT(shortWindowPairs, 0);

    const QString path = tempPath(QStringLiteral("mono-as-stereo.caf"));
    auto writer = CafAacFileWriter::create(path, 44100, 2, true);
    ASSERT_TRUE(writer);
    ASSERT_TRUE(writer->write(input.data(), uint32_t(kFrames)));
    ASSERT_TRUE(writer->finish());

    const DecodedFile decoded = decodeFile(path);
    ASSERT_TRUE(decoded.opened);
    EXPECT_EQ(decoded.format.channels, 2);
    ASSERT_EQ(decoded.frames(), kFrames);
    EXPECT_TRUE(decoded.left == decoded.right) << "both channels decode to the same samples";
    // And they are the input, up to the coding noise.
    double signal = 0;
    double error = 0;
    for (size_t n = 0; n < kFrames; ++n) {
        signal += double(input[n]) * input[n];
        error += (double(decoded.left[n]) - input[n]) * (double(decoded.left[n]) - input[n]);
    }
    EXPECT_LT(10 * std::log10(error / signal), -20.0);
}

TEST(AacChannelPair, AMonoRecordIsRefusedForAnythingButTwoChannels)
{
    EXPECT_FALSE(CafAacFileWriter::create(tempPath(QStringLiteral("mono-as-six.caf")), 44100, 6, true));
}

}  // namespace
