#pragma once
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// Reads any audio file FFmpeg can demux and decode, converted to 44100 Hz stereo 32-bit float
// (interleaved; a mono file is heard on both channels).
//
// The encoder's lead-in of a compressed CAF file (the priming frames of its packet table, 1024
// for AAC) is not part of the recording: it is skipped, and reading ends after the table's valid
// frames, so position 0 is the first recorded frame and the duration is the recorded one.
//
// A CAF file of AAC that was cut short before its packet table was written (a full disk, a
// crash) is not opened: it reads once CafRepair has completed it on a worker thread (opening never
// completes it, so it never holds up the thread that opens).
//
// Errors are logged as "<check> = <reason>" with the check that failed ("AudioFileOpen",
// "EstimatedDuration", "AudioConverterNew", "AudioFileRead").
//
// Threads: one thread at a time (it is not shared); it allocates and may block on the disk, so
// never the audio thread.
class AudioFileReader {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    /// The file's own format.
    struct SourceFormat {
        QString codecName;  ///< FFmpeg's codec name, e.g. "aac", "pcm_s16le"
        int sampleRate = 0;
        int channels = 0;
    };

    AudioFileReader();
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    /// Opens `path` and prepares decoding from its start. Answers false (logged) when the file
    /// is missing, unreadable, cut short and not completed yet, has no audio stream or no known
    /// duration, or cannot be decoded.
    bool open(const QString& path);

    const SourceFormat& sourceFormat() const { return sourceFormat_; }
    /// The recording's duration in seconds: from the packet table when the file has one, else the
    /// container's estimate.
    double durationSeconds() const { return durationSeconds_; }
    /// The estimated length at 44100 Hz: round(duration × 44100) frames.
    uint64_t estimatedFrameCount() const;

    /// Decodes up to `frames` frames into `out` (frames × 2 floats); answers the frames written.
    /// 0 means the end of the file or a read error (logged).
    uint32_t read(float* out, uint32_t frames);
    /// True once read() met the end of the file or an error.
    bool atEnd() const { return atEnd_; }

    /// Moves to frame `frame` (at 44100 Hz) exactly: seeks near it, then decodes up to it.
    /// Answers false (logged) when the file cannot seek.
    bool seekToFrame(uint64_t frame);

private:
    bool decodeMore();       // answers true with unread frames in pending_
    bool convertFrame();     // frame_ → pending_
    bool flushResampler();   // the resampler's last samples → pending_
    bool takeConverted(int converted);
    void close();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int streamIndex_ = -1;
    SourceFormat sourceFormat_;
    double durationSeconds_ = 0;
    std::vector<float> pending_;  // converted frames not yet handed out (interleaved)
    size_t pendingOffset_ = 0;    // floats of pending_ already handed out
    bool atEnd_ = false;
    int64_t decodedPosition_ = 0;  // output frame just after pending_
    bool positionKnown_ = false;   // false until the first frame after opening or seeking
    int64_t seekTarget_ = -1;      // frames before it are dropped; -1 when not seeking
    int64_t leadInFrames_ = 0;     // decoded frames before the recording starts (output rate)
    int64_t endFrame_ = -1;        // the recording's length in output frames; -1 when unknown
};
