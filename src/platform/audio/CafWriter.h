#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

// Writes a Core Audio Format file of variable-size packets with a constant number of frames
// per packet (compressed audio such as AAC):
//     "caff" header, "desc" (the format), "kuki" (the decoder's magic cookie),
//     "data" (packets, written as they come; its size is -1 until finish()),
//     "pakt" (packet count, valid, priming and remainder frames, each packet's size),
// all numbers big-endian. Until finish() the file is a CAF still being written, held with an
// exclusive flock() so that CafRepair leaves it alone.
//
// Threads: one thread at a time (it blocks on the disk).
class CafWriter {
public:
    /// The "desc" chunk: the audio format.
    struct Description {
        double sampleRate = 44100;
        uint32_t formatId = 0;  ///< four characters, e.g. 'aac '
        uint32_t formatFlags = 0;
        uint32_t bytesPerPacket = 0;  ///< 0: variable, listed in "pakt"
        uint32_t framesPerPacket = 0;
        uint32_t channelsPerFrame = 0;
        uint32_t bitsPerChannel = 0;
    };

    static constexpr uint32_t fourCC(const char (&code)[5])
    {
        return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8
               | uint32_t(uint8_t(code[3]));
    }

    /// Creates (truncates) `path` and writes everything up to the packet data. Answers false
    /// (logged) when the file cannot be written.
    bool open(const QString& path, const Description& description, const QByteArray& magicCookie);
    /// Appends one packet. Answers false (logged once) when the file cannot be written.
    bool writePacket(const uint8_t* data, uint32_t size);
    /// Completes the file: the data size and the packet table, then flushed to the disk. After a
    /// failed write, the packets written before it (a partly written one is cut off).
    bool finish(int64_t validFrames, int32_t primingFrames, int32_t remainderFrames);

    uint64_t packetCount() const { return packetSizes_.size(); }

    /// CAF's variable-length integer: 7 bits per byte, most significant first, the high bit set
    /// on every byte but the last.
    static QByteArray variableLengthInteger(uint64_t value);

private:
    bool writeBytes(const QByteArray& bytes);
    bool fail(const QString& what);

    QFile file_;
    qint64 dataSizeOffset_ = 0;
    qint64 dataStart_ = 0;  // the first packet byte; 0 until open() wrote the header
    uint64_t dataBytes_ = 0;
    std::vector<uint32_t> packetSizes_;
    bool failed_ = false;
};
