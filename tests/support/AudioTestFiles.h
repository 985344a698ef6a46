#pragma once
// Audio files and signal measures for tests: known signals written as files, whole files
// decoded back with FFmpeg, and levels measured the obvious way. Main thread (or any one
// thread at a time).
#include <QString>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/WavFileWriter.h"

namespace TestSupport {

/// Writes `interleaved` as a 16-bit WAV file; answers false when it could not.
inline bool writeWavFile(const QString& path, const std::vector<float>& interleaved, int channels, int sampleRate = 44100)
{
    auto writer = WavFileWriter::create(path, sampleRate, channels);
    return writer && writer->write(interleaved.data(), uint32_t(interleaved.size() / size_t(channels))) && writer->finish();
}

/// A whole file decoded by FFmpeg to 44100 Hz stereo float.
struct DecodedFile {
    bool opened = false;
    AudioFileReader::SourceFormat format;
    double durationSeconds = 0;
    std::vector<float> left;
    std::vector<float> right;
    size_t frames() const { return left.size(); }
};

inline DecodedFile decodeFile(const QString& path)
{
    DecodedFile decoded;
    AudioFileReader reader;
    decoded.opened = reader.open(path);
    if (!decoded.opened)
        return decoded;
    decoded.format = reader.sourceFormat();
    decoded.durationSeconds = reader.durationSeconds();
    std::vector<float> block(4096 * 2);
    while (const uint32_t frames = reader.read(block.data(), 4096)) {
        for (uint32_t i = 0; i < frames; ++i) {
            decoded.left.push_back(block[2 * i]);
            decoded.right.push_back(block[2 * i + 1]);
        }
    }
    return decoded;
}

/// 10 × log10(mean of x²) over samples[from, to), in dBFS.
inline double powerDb(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / double(to - from));
}

/// The average power of a sine of `amplitude`, in dBFS: 20 × log10(amplitude / √2).
inline double sinePowerDb(double amplitude)
{
    return 20.0 * std::log10(amplitude / std::sqrt(2.0));
}

}  // namespace TestSupport
