#pragma once
// CAF files for the tests of the app's AAC writer and of the repair of cut files: a tone written
// by the writer, the file's chunks and packet table read back, and the file cut short the way a
// full disk or a killed process leaves it. Main thread (or any one thread at a time).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cstdint>
#include <vector>

#include "platform/audio/CafAacFileWriter.h"
#include "support/PulseTestSink.h"

namespace TestSupport {

/// `frames` of a 1 kHz sine of `amplitude`, the same on both channels, interleaved (44100 Hz).
inline std::vector<float> stereoTone(double amplitude, size_t frames)
{
    const std::vector<float> mono = PulseTestSink::sine(1000, amplitude, frames);
    std::vector<float> stereo(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return stereo;
}

/// The whole content of the file at `path`; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// `seconds` of stereoTone() written by the app's AAC writer as a complete CAF at `path`.
/// Answers the file's bytes, empty when it could not be written.
inline QByteArray writeToneCaf(const QString& path, double seconds, double amplitude)
{
    const auto frames = size_t(seconds * 44100);
    const std::vector<float> stereo = stereoTone(amplitude, frames);
    {
        auto writer = CafAacFileWriter::create(path, 44100, 2);
        if (!writer || !writer->write(stereo.data(), uint32_t(frames)) || !writer->finish())
            return {};
    }
    return fileBytes(path);
}

/// Where the chunk of `type` (four letters) begins in `caf`, at its 12-byte header, or -1.
inline qsizetype cafChunkAt(const QByteArray& caf, const char* type)
{
    for (qsizetype at = 8; at + 12 <= caf.size();) {
        if (caf.mid(at, 4) == type)
            return at;
        at += 12 + qFromBigEndian<qint64>(caf.constData() + at + 4);
    }
    return -1;
}

/// The packet sizes of a complete CAF's packet table; empty when it has none.
inline std::vector<uint32_t> cafPacketSizes(const QByteArray& caf)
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

/// `complete` as its writer leaves it when cut `dataBytes` into its packet data: no packet
/// table, the data chunk's size unknown. Empty when `complete` has no data chunk.
inline QByteArray cutCafShort(const QByteArray& complete, qsizetype dataBytes)
{
    const qsizetype data = cafChunkAt(complete, "data");
    if (data < 0)
        return {};
    // The data chunk's header, then its 4-byte edit count, then the packets.
    QByteArray bytes = complete.left(data + 12 + 4 + dataBytes);
    bytes.replace(data + 4, 8, QByteArray(8, '\xff'));
    return bytes;
}

/// A tone of `seconds` written by the app's AAC writer at `path`, then cut `extraBytes` after
/// its first `wholePackets` packets, as the writer leaves it when the disk fills or the process
/// dies. Answers the bytes left on disk, empty when the file could not be made.
inline QByteArray writeCutToneCaf(const QString& path, double seconds, size_t wholePackets, qsizetype extraBytes)
{
    const QByteArray complete = writeToneCaf(path, seconds, 0.5);
    const std::vector<uint32_t> packets = cafPacketSizes(complete);
    if (packets.size() < wholePackets)
        return {};
    qsizetype wholePacketBytes = 0;
    for (size_t i = 0; i < wholePackets; ++i)
        wholePacketBytes += packets[i];
    const QByteArray cut = cutCafShort(complete, wholePacketBytes + extraBytes);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(cut) != cut.size())
        return {};
    return cut;
}

}  // namespace TestSupport
