#pragma once
#include <cstdint>

// One encoded audio file being written: frames go in as interleaved 32-bit float, and finish()
// completes the file. Used by AudioRecorder's encoder thread. A writer made for mono input
// takes one value per frame and writes it to every channel of the file.
//
// Threads: one thread at a time (the encoder thread while recording); it allocates and blocks
// on the disk, so never the audio thread.
class RecordFileWriter {
public:
    virtual ~RecordFileWriter() = default;
    /// Appends `frameCount` frames. Answers false after a failure (logged once).
    virtual bool write(const float* frames, uint32_t frameCount) = 0;
    /// Writes what is buffered and completes the file, also after a failed write() (with what
    /// was written before it, when the file itself can still be written). Answers false
    /// (logged) on any failure.
    virtual bool finish() = 0;
};
