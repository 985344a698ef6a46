/*
 * Writes float frames as 16-bit little-endian PCM in a RIFF/WAVE file. create() writes a header
 * whose data size is still 0. write() converts each block and appends it, counting the data bytes.
 * finish() seeks back, rewrites the header with the counted size, flushes and syncs to disk. After
 * the first failing step, fail() has logged once and every later write() or finish() answers
 * false.
 */
#include "platform/audio/WavFileWriter.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unistd.h>

#include "platform/audio/AudioLog.h"

namespace {
constexpr int kBitsPerSample = 16;
constexpr uint16_t kFormatPcm = 1;
// 12 bytes of RIFF chunk head, 8 + 16 of fmt chunk and 8 of data chunk head.
constexpr uint32_t kHeaderBytes = 44;

template <typename T>
void appendLittleEndian(QByteArray& bytes, T value)
{
    uchar raw[sizeof(T)];
    // Stores the value little-endian whatever the host's byte order.
    qToLittleEndian(value, raw);
    bytes.append(reinterpret_cast<const char*>(raw), sizeof(T));
}
}  // namespace

std::unique_ptr<WavFileWriter> WavFileWriter::create(const QString& path, int sampleRate, int channels, bool monoInput)
{
    std::unique_ptr<WavFileWriter> writer(new WavFileWriter(sampleRate, channels, monoInput));
    writer->file_.setFileName(path);
    const QByteArray header = writer->header();
    // On a failed open or short header write the writer is destroyed here and the caller gets
    // null.
    if (!writer->file_.open(QIODevice::WriteOnly | QIODevice::Truncate) || writer->file_.write(header) != header.size()) {
        writer->fail();
        return nullptr;
    }
    return writer;
}

WavFileWriter::WavFileWriter(int sampleRate, int channels, bool monoInput)
    : sampleRate_(sampleRate)
    , channels_(channels)
    , inputChannels_(monoInput ? 1 : channels)
{
}

QByteArray WavFileWriter::header() const
{
    // Capped so the RIFF size (36 + dataBytes) still fits 32 bits; bytes past the cap are still
    // written but the header's sizes stay at the cap.
    const uint32_t dataBytes = uint32_t(std::min<uint64_t>(dataBytes_, UINT32_MAX - kHeaderBytes));
    // Bytes per frame: 2 channels × 16 / 8 = 4, so at 44100 Hz the byte rate below is 176400.
    const uint16_t blockAlign = uint16_t(channels_ * kBitsPerSample / 8);
    QByteArray bytes("RIFF", 4);
    appendLittleEndian<uint32_t>(bytes, kHeaderBytes - 8 + dataBytes);
    bytes.append("WAVEfmt ", 8);
    appendLittleEndian<uint32_t>(bytes, 16);
    appendLittleEndian<uint16_t>(bytes, kFormatPcm);
    appendLittleEndian<uint16_t>(bytes, uint16_t(channels_));
    appendLittleEndian<uint32_t>(bytes, uint32_t(sampleRate_));
    appendLittleEndian<uint32_t>(bytes, uint32_t(sampleRate_) * blockAlign);
    appendLittleEndian<uint16_t>(bytes, blockAlign);
    appendLittleEndian<uint16_t>(bytes, kBitsPerSample);
    bytes.append("data", 4);
    appendLittleEndian<uint32_t>(bytes, dataBytes);
    return bytes;
}

bool WavFileWriter::write(const float* frames, uint32_t frameCount)
{
    if (failed_)
        return false;
    const size_t samples = size_t(frameCount) * channels_;
    converted_.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
        // A mono input's value of frame i / channels goes to every channel of that frame.
        const float sample = frames[inputChannels_ == channels_ ? i : i / size_t(channels_)];
        const float clipped = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
        // NaN or infinity became silence above; 0.5 gives lrint(16383.5) = 16384, and −1 gives
        // −32767, never −32768.
        converted_[i] = qToLittleEndian(int16_t(std::lrint(clipped * 32767.0f)));
    }
    const qint64 bytes = qint64(samples * sizeof(int16_t));
    if (file_.write(reinterpret_cast<const char*>(converted_.data()), bytes) != bytes)
        return fail();
    // Only fully written blocks count toward the sizes finish() writes.
    dataBytes_ += uint64_t(bytes);
    return true;
}

bool WavFileWriter::finish()
{
    if (failed_)
        return false;
    const QByteArray completeHeader = header();
    // Overwrites the 44-byte placeholder in place; flush pushes QFile's buffer to the descriptor
    // before fsync.
    if (!file_.seek(0) || file_.write(completeHeader) != completeHeader.size() || !file_.flush())
        return fail();
    if (::fsync(file_.handle()) != 0)
        return fail();
    file_.close();
    return true;
}

bool WavFileWriter::fail()
{
    // Logs only the first failure; later calls just answer false.
    if (!failed_)
        qCWarning(lcAudio).noquote() << "Cannot write the audio file" << file_.fileName() + ":" << file_.errorString();
    failed_ = true;
    return false;
}
