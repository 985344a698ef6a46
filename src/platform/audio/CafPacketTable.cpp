#include "platform/audio/CafPacketTable.h"

#include <QFile>

namespace {
constexpr qint64 kCafFileHeaderBytes = 8;    // "caff", version, flags
constexpr qint64 kCafChunkHeaderBytes = 12;  // four-character type, 64-bit size
constexpr qint64 kPaktHeaderBytes = 24;  // packets (64), valid frames (64), priming (32), remainder (32)

uint64_t readBigEndianAt(const QByteArray& bytes, qsizetype offset, int size)
{
    uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | uint8_t(bytes[offset + i]);
    return value;
}
}  // namespace

std::optional<CafPacketTable> CafPacketTable::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(4) != "caff" || !file.seek(kCafFileHeaderBytes))
        return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray header = file.read(kCafChunkHeaderBytes);
        if (header.size() != kCafChunkHeaderBytes)
            return std::nullopt;
        const int64_t size = int64_t(readBigEndianAt(header, 4, 8));
        if (header.startsWith("pakt")) {
            const QByteArray table = file.read(kPaktHeaderBytes);
            if (table.size() != kPaktHeaderBytes)
                return std::nullopt;
            return CafPacketTable{int64_t(readBigEndianAt(table, 8, 8)), int32_t(readBigEndianAt(table, 16, 4)),
                                  int32_t(readBigEndianAt(table, 20, 4))};
        }
        // A size of -1 marks a data chunk that runs to the end of the file (still being written).
        if (size < 0 || !file.seek(file.pos() + size))
            return std::nullopt;
    }
    return std::nullopt;
}
