#pragma once
#include <QFile>
#include <QString>

#include <memory>
#include <vector>

#include "platform/audio/RecordFileWriter.h"

// Linear PCM, 16-bit signed little-endian, in a RIFF/WAVE file. Samples are clipped to
// −1..1 and rounded. The RIFF and data sizes are written by finish().
//
// Threads: as RecordFileWriter.
class WavFileWriter : public RecordFileWriter {
public:
    /// Answers null (logged) when the file cannot be created. With `monoInput` every channel of
    /// the file carries the mono frames written.
    static std::unique_ptr<WavFileWriter> create(const QString& path, int sampleRate, int channels, bool monoInput = false);

    bool write(const float* frames, uint32_t frameCount) override;
    bool finish() override;

private:
    WavFileWriter(int sampleRate, int channels, bool monoInput);
    QByteArray header() const;
    bool fail();

    const int sampleRate_;
    const int channels_;
    const int inputChannels_;
    QFile file_;
    uint64_t dataBytes_ = 0;
    std::vector<int16_t> converted_;
    bool failed_ = false;
};
