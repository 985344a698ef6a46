#include "platform/audio/CafRepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>
#include <QtEndian>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/CafWriter.h"
#include "platform/audio/FfmpegError.h"

namespace {
constexpr qint64 kCafRepairFileHeaderBytes = 8;    // "caff", version, flags
constexpr qint64 kCafRepairChunkHeaderBytes = 12;  // four-character type, 64-bit size
constexpr qint64 kCafRepairEditCountBytes = 4;
constexpr qint64 kCafRepairDescBytes = 32;
/// Data decoded per step while finding packets: a few hundred AAC packets.
constexpr qint64 kCafRepairWindowBytes = 64 * 1024;
/// More than an AAC packet of two channels can hold (6144 bits per channel).
constexpr qsizetype kCafRepairLargestAacPacket = 4096;
/// The lead-in our AAC writer's encoder (FFmpeg's) puts before the audio, in frames.
constexpr int32_t kCafRepairAacPrimingFrames = 1024;

/// Where the parts of a CAF file are, as far as they are there.
struct CafLayout {
    uint32_t formatId = 0;
    uint32_t framesPerPacket = 0;
    uint32_t channels = 0;
    double sampleRate = 0;
    QByteArray magicCookie;
    qint64 dataSizeOffset = -1;  // the data chunk's 64-bit size field
    qint64 dataStart = -1;       // the first packet byte
    int64_t dataChunkSize = -1;  // as stored: -1 while unknown
    bool hasPacketTable = false;
};

uint64_t bigEndianAt(const QByteArray& bytes, qsizetype offset, int size)
{
    uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | uint8_t(bytes[offset + i]);
    return value;
}

std::optional<CafLayout> readLayout(QFile& file)
{
    if (!file.seek(0) || file.read(4) != "caff" || !file.seek(kCafRepairFileHeaderBytes))
        return std::nullopt;
    CafLayout layout;
    while (!file.atEnd()) {
        const qint64 chunkStart = file.pos();
        const QByteArray header = file.read(kCafRepairChunkHeaderBytes);
        if (header.size() != kCafRepairChunkHeaderBytes)
            break;  // a torn chunk header at the end of a cut file
        const int64_t size = int64_t(bigEndianAt(header, 4, 8));
        const QByteArray type = header.left(4);
        if (type == "desc") {
            const QByteArray desc = file.read(kCafRepairDescBytes);
            if (desc.size() != kCafRepairDescBytes)
                return std::nullopt;
            const uint64_t rateBits = bigEndianAt(desc, 0, 8);
            std::memcpy(&layout.sampleRate, &rateBits, sizeof layout.sampleRate);
            layout.formatId = uint32_t(bigEndianAt(desc, 8, 4));
            layout.framesPerPacket = uint32_t(bigEndianAt(desc, 20, 4));
            layout.channels = uint32_t(bigEndianAt(desc, 24, 4));
        } else if (type == "kuki" && size > 0 && size < (1 << 20)) {
            layout.magicCookie = file.read(size);
        } else if (type == "pakt") {
            layout.hasPacketTable = true;
        } else if (type == "data") {
            layout.dataSizeOffset = chunkStart + 4;
            layout.dataStart = chunkStart + kCafRepairChunkHeaderBytes + kCafRepairEditCountBytes;
            layout.dataChunkSize = size;
            if (size < 0)
                break;  // runs to the end of the file
        }
        if (size < 0 || !file.seek(chunkStart + kCafRepairChunkHeaderBytes + size))
            break;
    }
    return layout;
}

/// The length of an MPEG-4 descriptor at `pos` (1 to 4 bytes of 7 bits); moves `pos` past it.
int descriptorLength(const QByteArray& bytes, qsizetype& pos)
{
    int length = 0;
    for (int i = 0; i < 4 && pos < bytes.size(); ++i) {
        const uint8_t byte = uint8_t(bytes[pos++]);
        length = length << 7 | (byte & 0x7f);
        if (!(byte & 0x80))
            break;
    }
    return length;
}

/// The AudioSpecificConfig inside a CAF magic cookie (version and flags, then an ES descriptor
/// holding the decoder configuration and its decoder-specific information).
QByteArray cookieAudioSpecificConfig(const QByteArray& cookie)
{
    qsizetype pos = 4;
    if (pos >= cookie.size() || cookie[pos++] != 0x03)
        return {};
    descriptorLength(cookie, pos);
    if (pos + 3 > cookie.size())
        return {};
    const uint8_t flags = uint8_t(cookie[pos + 2]);
    pos += 3;
    if (flags & 0x80)
        pos += 2;  // depends on another stream
    if ((flags & 0x40) && pos < cookie.size())
        pos += 1 + uint8_t(cookie[pos]);  // a URL
    if (flags & 0x20)
        pos += 2;  // OCR stream
    if (pos >= cookie.size() || cookie[pos++] != 0x04)
        return {};
    descriptorLength(cookie, pos);
    pos += 13;  // object type, stream type, buffer size, bit rates
    if (pos >= cookie.size() || cookie[pos++] != 0x05)
        return {};
    const int length = descriptorLength(cookie, pos);
    return pos + length <= cookie.size() ? cookie.mid(pos, length) : QByteArray();
}

struct DecoderDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

std::unique_ptr<AVCodecContext, DecoderDeleter> openAacDecoder(const CafLayout& layout, const QByteArray& config)
{
    const AVCodec* aac = avcodec_find_decoder(AV_CODEC_ID_AAC);
    std::unique_ptr<AVCodecContext, DecoderDeleter> decoder(aac ? avcodec_alloc_context3(aac) : nullptr);
    if (!decoder)
        return nullptr;
    decoder->extradata = static_cast<uint8_t*>(av_mallocz(size_t(config.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!decoder->extradata)
        return nullptr;
    std::memcpy(decoder->extradata, config.constData(), size_t(config.size()));
    decoder->extradata_size = int(config.size());
    decoder->sample_rate = int(layout.sampleRate);
    av_channel_layout_default(&decoder->ch_layout, int(layout.channels));
    if (avcodec_open2(decoder.get(), aac, nullptr) < 0)
        return nullptr;
    return decoder;
}

/// Whether `bytes` are exactly one whole packet: it decodes to one frame and nothing is left.
bool isOnePacket(AVCodecContext* decoder, AVPacket* packet, AVFrame* frame, const QByteArray& bytes)
{
    if (av_new_packet(packet, int(bytes.size())) < 0)
        return false;
    std::memcpy(packet->data, bytes.constData(), size_t(bytes.size()));
    int status = avcodec_send_packet(decoder, packet);
    av_packet_unref(packet);
    int frames = 0;
    while (status >= 0) {
        status = avcodec_receive_frame(decoder, frame);
        frames += status == 0 ? 1 : 0;
    }
    avcodec_flush_buffers(decoder);
    return frames == 1 && status == AVERROR(EAGAIN);
}

/// The size of the packet at the start of `bytes` when it is whole, else 0: the shortest run
/// that decodes as one packet. For the last packet before a cut, whose end no next packet marks.
uint32_t wholePacketAtStart(AVCodecContext* decoder, AVPacket* packet, AVFrame* frame, const QByteArray& bytes)
{
    for (qsizetype size = 1; size <= std::min(bytes.size(), kCafRepairLargestAacPacket); ++size)
        if (isOnePacket(decoder, packet, frame, bytes.left(size)))
            return uint32_t(size);
    return 0;
}

/// The sizes of the whole packets among the `available` bytes of packet data, in order.
std::vector<uint32_t> findPackets(QFile& file, const CafLayout& layout, AVCodecContext* decoder, qint64 available)
{
    std::vector<uint32_t> sizes;
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    qint64 offset = 0;
    while (offset < available && frame && packet) {
        const qint64 window = std::min(kCafRepairWindowBytes, available - offset);
        const bool lastWindow = offset + window == available;
        if (!file.seek(layout.dataStart + offset))
            break;
        const QByteArray bytes = file.read(window);
        if (bytes.size() != window || av_new_packet(packet.get(), int(window)) < 0)
            break;
        std::memcpy(packet->data, bytes.constData(), size_t(window));
        // The decoder takes one packet after the other out of the window; each frame tells how
        // many bytes were left when its packet began.
        std::vector<int> leftBefore;
        int status = avcodec_send_packet(decoder, packet.get());
        av_packet_unref(packet.get());
        while (status >= 0) {
            status = avcodec_receive_frame(decoder, frame.get());
            if (status == 0)
                leftBefore.push_back(frame->pkt_size);
        }
        avcodec_flush_buffers(decoder);
        // A frame's packet ends where the next one's begins. The last frame's packet is the
        // rest of the data when the decoder took it all without an error; before a cut, its end
        // is searched for.
        qint64 found = 0;
        for (size_t i = 0; i + 1 < leftBefore.size(); ++i) {
            sizes.push_back(uint32_t(leftBefore[i] - leftBefore[i + 1]));
            found += sizes.back();
        }
        if (lastWindow && !leftBefore.empty()) {
            const uint32_t last = status == AVERROR(EAGAIN)
                                      ? uint32_t(leftBefore.back())
                                      : wholePacketAtStart(decoder, packet.get(), frame.get(), bytes.mid(found));
            if (last > 0) {
                sizes.push_back(last);
                found += last;
            }
        }
        if (lastWindow || found == 0)
            break;
        offset += found;
    }
    return sizes;
}

QByteArray bigEndian(uint64_t value, int bytes)
{
    QByteArray out(bytes, '\0');
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = char(value & 0xff);
    return out;
}

/// Whether every found packet size can be one AAC packet and all of them fit the data there is.
bool packetSizesFit(const std::vector<uint32_t>& sizes, qint64 available)
{
    qint64 total = 0;
    for (uint32_t size : sizes) {
        if (size == 0 || size > uint32_t(kCafRepairLargestAacPacket))
            return false;
        total += size;
    }
    return total <= available;
}

/// Writes the completed file to `copyPath`: the original's header with the data size set, its
/// whole packets, then their packet table. The original is only read.
bool writeCompletedCopy(QFile& original, const CafLayout& layout, const std::vector<uint32_t>& sizes, const QString& copyPath)
{
    qint64 dataBytes = 0;
    QByteArray table;
    for (uint32_t size : sizes) {
        dataBytes += size;
        table.append(CafWriter::variableLengthInteger(size));
    }
    const int64_t coded = int64_t(sizes.size()) * layout.framesPerPacket;
    const int64_t valid = std::max<int64_t>(0, coded - kCafRepairAacPrimingFrames);
    table.prepend(bigEndian(uint64_t(sizes.size()), 8) + bigEndian(uint64_t(valid), 8)
                  + bigEndian(uint32_t(kCafRepairAacPrimingFrames), 4) + bigEndian(0, 4));
    const QByteArray chunk = "pakt" + bigEndian(uint64_t(table.size()), 8) + table;

    if (!original.seek(0))
        return false;
    QByteArray header = original.read(layout.dataStart);
    if (header.size() != layout.dataStart)
        return false;
    header.replace(layout.dataSizeOffset, 8, bigEndian(uint64_t(kCafRepairEditCountBytes + dataBytes), 8));
    QFile copy(copyPath);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(header) != header.size())
        return false;
    for (qint64 copied = 0; copied < dataBytes;) {
        const QByteArray block = original.read(std::min(kCafRepairWindowBytes, dataBytes - copied));
        if (block.isEmpty() || copy.write(block) != block.size())
            return false;
        copied += block.size();
    }
    return copy.write(chunk) == chunk.size() && copy.flush() && ::fsync(copy.handle()) == 0;
}

/// Whether the completed copy decodes from start to end: every valid frame of its `packets`
/// comes out (less than one packet may be lost to resampling at the end).
bool readsBackWhole(const QString& copyPath, const CafLayout& layout, size_t packets)
{
    AudioFileReader reader;
    if (!reader.open(copyPath))
        return false;
    const double outputPerFileFrame = double(AudioFileReader::kSampleRate) / layout.sampleRate;
    const double expected = (double(packets) * layout.framesPerPacket - kCafRepairAacPrimingFrames) * outputPerFileFrame;
    std::vector<float> block(size_t(4096) * AudioFileReader::kChannels);
    double decoded = 0;
    while (const uint32_t frames = reader.read(block.data(), 4096))
        decoded += frames;
    return decoded > expected - layout.framesPerPacket * outputPerFileFrame;
}

/// Puts `copyPath` in the place of `path` in one step, and makes the rename last.
bool replaceWith(const QString& path, const QString& copyPath)
{
    if (::rename(QFile::encodeName(copyPath).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    const int descriptor = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
    return true;
}
}  // namespace

namespace {
bool needsPacketTable(const std::optional<CafLayout>& layout)
{
    return layout && !layout->hasPacketTable && layout->dataStart >= 0 && layout->formatId == CafWriter::fourCC("aac ")
           && layout->framesPerPacket > 0 && layout->channels > 0 && layout->sampleRate > 0;
}
}  // namespace

bool CafRepair::isCutShort(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && needsPacketTable(readLayout(file));
}

namespace {
/// The files whose repair runs now, by absolute path: a second repair of one of them waits,
/// repairs of other files go on.
struct FilesBeingRepaired {
    QMutex mutex;
    QWaitCondition released;
    QSet<QString> paths;
    std::function<void(const QString&)> hookForTesting;
};

FilesBeingRepaired& filesBeingRepaired()
{
    static FilesBeingRepaired files;
    return files;
}

/// Holds one file for a repair while it lives.
class RepairOfOneFile {
public:
    explicit RepairOfOneFile(const QString& path) : path_(QFileInfo(path).absoluteFilePath())
    {
        FilesBeingRepaired& files = filesBeingRepaired();
        QMutexLocker lock(&files.mutex);
        while (files.paths.contains(path_))
            files.released.wait(&files.mutex);
        files.paths.insert(path_);
    }
    ~RepairOfOneFile()
    {
        FilesBeingRepaired& files = filesBeingRepaired();
        QMutexLocker lock(&files.mutex);
        files.paths.remove(path_);
        files.released.wakeAll();
    }
    RepairOfOneFile(const RepairOfOneFile&) = delete;
    RepairOfOneFile& operator=(const RepairOfOneFile&) = delete;

private:
    QString path_;
};

void runRepairHookForTesting(const QString& path)
{
    FilesBeingRepaired& files = filesBeingRepaired();
    std::function<void(const QString&)> hook;
    {
        QMutexLocker lock(&files.mutex);
        hook = files.hookForTesting;
    }
    if (hook)
        hook(path);
}
}  // namespace

void CafRepair::setRepairHookForTesting(std::function<void(const QString& path)> hook)
{
    FilesBeingRepaired& files = filesBeingRepaired();
    QMutexLocker lock(&files.mutex);
    files.hookForTesting = std::move(hook);
}

QString CafRepair::completingCopyPath(const QString& path)
{
    return path + QStringLiteral(".completing");
}

int CafRepair::removeLeftoverCopies(const QString& directory)
{
    const QDir folder(directory);
    const QString suffix = completingCopyPath(QString());
    int removed = 0;
    for (const QString& name : folder.entryList({QStringLiteral("*") + suffix}, QDir::Files | QDir::Hidden)) {
        const QString copy = folder.absoluteFilePath(name);
        const QString original = copy.chopped(suffix.size());
        FilesBeingRepaired& files = filesBeingRepaired();
        QMutexLocker lock(&files.mutex);
        if (files.paths.contains(original))
            continue;  // being written by a repair now
        if (QFile::remove(copy)) {
            qCWarning(lcAudio) << "Removed" << copy << "left by a completion that never ended; the audio file"
                               << (QFileInfo(original).isFile() ? "is as it was before it" : "is gone");
            ++removed;
        } else {
            qCWarning(lcAudio) << "Cannot remove" << copy << "left by a completion that never ended";
        }
    }
    return removed;
}

CafRepair::Outcome CafRepair::repairIfCutShort(const QString& path)
{
    const RepairOfOneFile oneAtATime(path);

    QFile file(path);
    // ExistingOnly: a repair never creates the file it was asked to look at. The original is
    // only read; the completed file is written beside it and replaces it once it reads back.
    if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
        return Outcome::NotNeeded;  // not there, or not ours to read: the reader reports it
    const std::optional<CafLayout> layout = readLayout(file);
    if (!needsPacketTable(layout))
        return Outcome::NotNeeded;
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
        return Outcome::NotNeeded;  // being written now

    runRepairHookForTesting(path);
    routeFfmpegLogging();
    const qint64 present = file.size() - layout->dataStart;
    const qint64 available = layout->dataChunkSize < 0
                                 ? present
                                 : std::min<qint64>(present, layout->dataChunkSize - kCafRepairEditCountBytes);
    const QByteArray config = cookieAudioSpecificConfig(layout->magicCookie);
    const auto decoder = config.isEmpty() ? nullptr : openAacDecoder(*layout, config);
    const std::vector<uint32_t> sizes = decoder ? findPackets(file, *layout, decoder.get(), available) : std::vector<uint32_t>{};
    if (sizes.empty()) {
        qCWarning(lcAudio) << "The audio file" << path << "was cut short and holds no readable audio";
        return Outcome::Failed;
    }
    if (!packetSizesFit(sizes, available)) {
        qCWarning(lcAudio) << "The audio file" << path << "was cut short and its packets cannot be told apart: left as it is";
        return Outcome::Failed;
    }
    const QString copyPath = completingCopyPath(path);
    if (!writeCompletedCopy(file, *layout, sizes, copyPath) || !readsBackWhole(copyPath, *layout, sizes.size())
        || !replaceWith(path, copyPath)) {
        if (QFileInfo(copyPath).isFile())
            QFile::remove(copyPath);
        qCWarning(lcAudio) << "Cannot complete the audio file" << path
                           << "that was cut short (no room for the completed copy, or it did not read back): left as it is";
        return Outcome::Failed;
    }
    qCWarning(lcAudio) << "The audio file" << path << "was cut short: completed with its" << sizes.size() << "whole packets";
    return Outcome::Repaired;
}
