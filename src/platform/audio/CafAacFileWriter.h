#pragma once
#include <QString>

#include <memory>

#include "platform/audio/AacEncoder.h"
#include "platform/audio/CafWriter.h"
#include "platform/audio/RecordFileWriter.h"

// AAC-LC in a CAF file: FFmpeg's encoder (AacEncoder) wrapped in our CAF writer, because
// FFmpeg cannot put AAC into CAF itself. The magic cookie is the MPEG-4 elementary stream
// descriptor ("esds") around the encoder's AudioSpecificConfig, as CAF readers expect.
// finish() completes the file with its packet table even after a failed write(), so what was
// encoded before the failure stays readable.
//
// Threads: as RecordFileWriter.
class CafAacFileWriter : public RecordFileWriter {
public:
    static constexpr int kBitRate = 128000;

    /// Answers null (logged) when the encoder or the file cannot be made. With `monoInput` the
    /// file has two channels that both carry the mono frames written (`channels` must be 2),
    /// coded at a constant quality (AacEncoder::createMonoAsStereo()); else the frames have
    /// `channels` channels, coded at kBitRate.
    static std::unique_ptr<CafAacFileWriter> create(const QString& path, int sampleRate, int channels, bool monoInput = false);

    bool write(const float* frames, uint32_t frameCount) override;
    bool finish() override;

    /// The "kuki" contents for an AAC stream: version and flags, then the ES descriptor with
    /// the decoder configuration (object type AAC, audio stream, bit rates) and `config`.
    /// `bitRate` 0 (a variable rate) writes both bit rates as 0, "not given".
    static QByteArray magicCookie(const QByteArray& audioSpecificConfig, int bitRate);

private:
    CafAacFileWriter() = default;

    std::unique_ptr<AacEncoder> encoder_;
    CafWriter caf_;
    AacEncoder::PacketSink sink_;
    bool encoderFailed_ = false;  // or the sink: nothing more is encoded
};
