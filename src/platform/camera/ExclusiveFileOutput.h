#pragma once
#include <QByteArray>

struct AVIOContext;

/// An FFmpeg output into a file this process creates itself: a new file (O_EXCL: never an
/// existing file, which could be someone else's), opened without following a link (O_NOFOLLOW:
/// a link planted under the name cannot redirect the writes), readable by the user only (0600).
/// FFmpeg's own file output opens the name as it finds it, so it is not used here.
///
/// One thread at a time (the movie writer's).
class ExclusiveFileOutput {
public:
    ExclusiveFileOutput() = default;
    ~ExclusiveFileOutput();
    ExclusiveFileOutput(const ExclusiveFileOutput&) = delete;
    ExclusiveFileOutput& operator=(const ExclusiveFileOutput&) = delete;

    /// Creates the file at `path` (its name encoded as the file system wants it). Answers 0, or
    /// a negative AVERROR code (AVERROR(EEXIST) when the name is taken, by a file or a link).
    int create(const QByteArray& path);
    /// The seekable output context to hand to the muxer (AVFormatContext::pb); null before
    /// create() and after close().
    AVIOContext* context() const { return io_; }
    /// Writes out what FFmpeg buffered and closes the file. Answers 0, or a negative AVERROR
    /// code when a write or the close failed.
    int close();

private:
    static int writePacket(void* opaque, uint8_t* buffer, int size);
    static int64_t seek(void* opaque, int64_t offset, int whence);

    int fd_ = -1;
    AVIOContext* io_ = nullptr;
};
