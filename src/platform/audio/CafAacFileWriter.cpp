/*
 * Encodes float frames to AAC-LC and stores the packets in a CAF file. create() builds the encoder
 * (mono-as-stereo or plain), opens the CAF writer with a description and an esds magic cookie, and
 * binds a sink that writes each encoded packet to that file. write() feeds frames until the first
 * failure. finish() flushes the encoder, then writes the packet table from the packet count, the
 * encoder's priming and its input frame count.
 */
#include "platform/audio/CafAacFileWriter.h"

#include <QtEndian>

#include <algorithm>

#include "platform/audio/AudioLog.h"

namespace {
constexpr uint32_t kAacLowComplexity = 2;  // MPEG-4 audio object type, the "desc" format flags
constexpr char kEsDescriptorTag = 0x03;
constexpr char kDecoderConfigTag = 0x04;
constexpr char kDecoderSpecificInfoTag = 0x05;
constexpr char kSyncLayerConfigTag = 0x06;
constexpr char kObjectTypeMpeg4Audio = 0x40;
constexpr char kAudioStream = 0x15;  // stream type 5 (audio) << 2, reserved bit set

QByteArray descriptor(char tag, const QByteArray& body)
{
    // The length takes a single byte, the one-byte form of an MPEG-4 descriptor length, which
    // holds only for bodies under 128 bytes.
    return QByteArray(1, tag) + QByteArray(1, char(body.size())) + body;
}

QByteArray bigEndian32(uint32_t value)
{
    uchar raw[4];
    qToBigEndian(value, raw);
    return QByteArray(reinterpret_cast<const char*>(raw), 4);
}
}  // namespace

QByteArray CafAacFileWriter::magicCookie(const QByteArray& audioSpecificConfig, int bitRate)
{
    QByteArray decoderConfig;
    decoderConfig.append(kObjectTypeMpeg4Audio).append(kAudioStream);
    decoderConfig.append(3, '\0');  // decoding buffer size: not given
    decoderConfig.append(bigEndian32(uint32_t(bitRate)));  // maximum bit rate
    decoderConfig.append(bigEndian32(uint32_t(bitRate)));  // average bit rate
    decoderConfig.append(descriptor(kDecoderSpecificInfoTag, audioSpecificConfig));

    QByteArray esBody(3, '\0');  // elementary stream id 0, no flags
    esBody.append(descriptor(kDecoderConfigTag, decoderConfig));
    esBody.append(descriptor(kSyncLayerConfigTag, QByteArray(1, '\x02')));
    // The four leading zero bytes are the version and flags that the cookie starts with.
    return QByteArray(4, '\0') + descriptor(kEsDescriptorTag, esBody);
}

std::unique_ptr<CafAacFileWriter> CafAacFileWriter::create(const QString& path, int sampleRate, int channels, bool monoInput)
{
    // Mono input is copied into both channels, so only a two-channel file can hold it.
    if (monoInput && channels != 2) {
        qCWarning(lcAudio) << "Cannot write mono input to an AAC file of" << channels << "channels";
        return nullptr;
    }
    std::unique_ptr<CafAacFileWriter> writer(new CafAacFileWriter);
    writer->encoder_ = monoInput ? AacEncoder::createMonoAsStereo(sampleRate)
                                 : AacEncoder::create(sampleRate, channels, kBitRate);
    if (!writer->encoder_)
        return nullptr;
    CafWriter::Description description;
    description.sampleRate = sampleRate;
    description.formatId = CafWriter::fourCC("aac ");
    description.formatFlags = kAacLowComplexity;
    description.framesPerPacket = uint32_t(writer->encoder_->framesPerPacket());
    description.channelsPerFrame = uint32_t(channels);
    const QByteArray cookie = magicCookie(writer->encoder_->audioSpecificConfig(), writer->encoder_->bitRate());
    if (!writer->caf_.open(path, description, cookie))
        return nullptr;
    // The sink keeps the address of this writer's own caf_, so it stays valid only while the
    // writer lives. Holding the writer on the heap keeps that address stable when the unique_ptr
    // is moved.
    writer->sink_ = [caf = &writer->caf_](const uint8_t* data, int size) { return caf->writePacket(data, uint32_t(size)); };
    return writer;
}

bool CafAacFileWriter::write(const float* frames, uint32_t frameCount)
{
    if (encoderFailed_)
        return false;
    // Once this is set, every later write() returns false without encoding.
    encoderFailed_ = !encoder_->encode(frames, frameCount, sink_);
    return !encoderFailed_;
}

bool CafAacFileWriter::finish()
{
    // After a failure the packets written so far still make a complete, shorter file.
    const bool flushed = !encoderFailed_ && encoder_->flush(sink_);
    const int32_t priming = encoder_->primingFrames();
    const int64_t coded = int64_t(caf_.packetCount()) * encoder_->framesPerPacket();
    // Example: 10 packets of 1024 frames give coded = 10240. With priming 1024 and 8000 input
    // frames, valid = min(8000, 9216) = 8000 and remainder = 1216 padding frames.
    const int64_t valid = std::min<int64_t>(int64_t(encoder_->inputFrames()), std::max<int64_t>(0, coded - priming));
    const int32_t remainder = int32_t(std::max<int64_t>(0, coded - priming - valid));
    // The table is written even when flushing failed; the result is false then.
    return caf_.finish(valid, priming, remainder) && flushed;
}
