/*
 * Implements CafWriter. open() writes the "caff" header, "desc", "kuki" and a "data" chunk header
 * whose size is still unknown, and records where that size field sits and where the packets begin.
 * writePacket() appends each packet and keeps its size. finish() cuts off any partial packet left
 * by a failed write, appends "pakt", writes the real data size over the unknown one, and flushes
 * to the disk. Every write goes through writeBytes(), which refuses all writes once fail() has set
 * failed_, so the first error is logged once and later calls answer false.
 */
#include "platform/audio/CafWriter.h"

#include <QtEndian>

#include <cstring>
#include <sys/file.h>
#include <unistd.h>

#include "platform/audio/AudioLog.h"

namespace {
void appendBigEndian32(QByteArray& bytes, uint32_t value)
{
    uchar raw[4];
    qToBigEndian(value, raw);
    bytes.append(reinterpret_cast<const char*>(raw), 4);
}

void appendBigEndian64(QByteArray& bytes, uint64_t value)
{
    uchar raw[8];
    qToBigEndian(value, raw);
    bytes.append(reinterpret_cast<const char*>(raw), 8);
}

// A chunk header is the four type bytes followed by a 64-bit big-endian size; the cast turns -1
// into all ones.
void appendChunkHeader(QByteArray& bytes, const char (&type)[5], int64_t size)
{
    bytes.append(type, 4);
    appendBigEndian64(bytes, uint64_t(size));
}

// Written as the data chunk's size until finish(): all ones, the CAF marker for a data chunk whose
// size is not yet known.
constexpr int64_t kSizeUnknown = -1;
// The data chunk opens with a 4-byte edit count, and the chunk's size must include it.
constexpr qint64 kEditCountBytes = 4;
}  // namespace

bool CafWriter::open(const QString& path, const Description& description, const QByteArray& magicCookie)
{
    file_.setFileName(path);
    // Unbuffered: a failed write leaves at most part of one packet behind, which finish() cuts.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(file_.errorString());
    // Tells CafRepair that this file is being written, not cut short (released when closed).
    ::flock(file_.handle(), LOCK_EX | LOCK_NB);

    QByteArray header("caff", 4);
    header.append('\0').append('\1');  // version 1
    header.append('\0').append('\0');  // flags

    appendChunkHeader(header, "desc", 32);
    uint64_t sampleRateBits;
    // Copies the double's bits so they can be written big-endian as a 64-bit integer; a cast would
    // convert the number instead.
    std::memcpy(&sampleRateBits, &description.sampleRate, sizeof sampleRateBits);
    appendBigEndian64(header, sampleRateBits);
    for (uint32_t field : {description.formatId, description.formatFlags, description.bytesPerPacket,
                           description.framesPerPacket, description.channelsPerFrame, description.bitsPerChannel})
        appendBigEndian32(header, field);

    appendChunkHeader(header, "kuki", magicCookie.size());
    header.append(magicCookie);

    // header.size() is where the "data" type begins; adding 4 skips those type bytes to reach the
    // size field that finish() overwrites.
    dataSizeOffset_ = header.size() + 4;
    appendChunkHeader(header, "data", kSizeUnknown);
    appendBigEndian32(header, 0);  // edit count
    dataStart_ = header.size();
    return writeBytes(header);
}

bool CafWriter::writePacket(const uint8_t* data, uint32_t size)
{
    if (!writeBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))))
        return false;
    packetSizes_.push_back(size);
    dataBytes_ += size;
    return true;
}

bool CafWriter::finish(int64_t validFrames, int32_t primingFrames, int32_t remainderFrames)
{
    if (dataStart_ == 0)
        return false;  // never opened
    if (failed_) {
        // A failed write (a full disk, say) may have left part of a packet: without it, the
        // packets written make a complete, shorter file once the table is in. When even that
        // cannot be written, CafRepair completes the file later.
        file_.unsetError();
        // Cuts the file back to the whole packets counted, then seeks to the new end so the table
        // follows them. With dataStart_ 100 and dataBytes_ 5000, the file ends at byte 5100.
        failed_ = !file_.resize(dataStart_ + qint64(dataBytes_)) || !file_.seek(dataStart_ + qint64(dataBytes_));
        if (failed_)
            return false;
    }
    QByteArray table;
    // The "pakt" body: packet count, valid frames, priming and remainder frames, then each
    // packet's size as a variable-length integer.
    appendBigEndian64(table, packetSizes_.size());
    appendBigEndian64(table, uint64_t(validFrames));
    appendBigEndian32(table, uint32_t(primingFrames));
    appendBigEndian32(table, uint32_t(remainderFrames));
    for (uint32_t size : packetSizes_)
        table.append(variableLengthInteger(size));
    QByteArray chunk;
    appendChunkHeader(chunk, "pakt", table.size());
    chunk.append(table);
    if (!writeBytes(chunk))
        return false;

    QByteArray dataSize;
    // The data chunk's size is the edit count plus the packets: 5000 packet bytes give 5004.
    appendBigEndian64(dataSize, kEditCountBytes + dataBytes_);
    // The size is patched only after "pakt" is on disk, so the file claims a known size only once
    // its table is there.
    if (!file_.seek(dataSizeOffset_) || !writeBytes(dataSize) || !file_.flush())
        return fail(file_.errorString());
    // The file must reach the disk before finish() reports success; closing it also releases the
    // flock.
    if (::fsync(file_.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    file_.close();
    return true;
}

QByteArray CafWriter::variableLengthInteger(uint64_t value)
{
    // Starts from the last byte (low 7 bits, high bit clear) and prepends higher groups with the
    // high bit set. For 300 (2×128 + 44) this gives 0x82 0x2C.
    QByteArray bytes(1, char(value & 0x7f));
    for (value >>= 7; value != 0; value >>= 7)
        bytes.prepend(char(0x80 | (value & 0x7f)));
    return bytes;
}

bool CafWriter::writeBytes(const QByteArray& bytes)
{
    if (failed_)
        return false;
    if (file_.write(bytes) != bytes.size())
        return fail(file_.errorString());
    return true;
}

bool CafWriter::fail(const QString& what)
{
    // Only the first failure is logged; later writes answer false silently.
    if (!failed_)
        qCWarning(lcAudio).noquote() << "Cannot write the audio file" << file_.fileName() + ":" << what;
    failed_ = true;
    return false;
}
