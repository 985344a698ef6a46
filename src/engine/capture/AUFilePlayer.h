#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class BufferManager;
class FilePlaybackStream;
struct AudioSlice;

// Plays an audio file to the output (44100 Hz stereo float, any format FFmpeg reads) and copies
// the left channel of every played slice into the FFT input window, so the spectrum and every
// level follow the file instead of the microphone. Slices carry at most min(window length,
// the session's preferred slice) frames, and only frames actually delivered are appended.
//
// The position counts frames at 44100 Hz (the "packets" of the file as played). At the end of
// the file the audio thread only marks the end; the player notices it on the main thread,
// stops and rewinds to 0.
//
// Threads: main thread only; the slice copy runs on the PulseAudio thread.
class AUFilePlayer : public QObject {
    Q_OBJECT
public:
    /// Opens `path` and prepares playback into `bufferManager` (not owned; it must outlive the
    /// player). Answers null when the file cannot be opened or decoded (logged).
    static std::unique_ptr<AUFilePlayer> initWithContentsOfURL(const QString& path, BufferManager* bufferManager);
    ~AUFilePlayer() override;

    /// Starts playback from the current position when not playing (failure logged as
    /// "AUFilePlayer play failed with error code %i").
    void play();
    /// Stops playback when playing; the position stays.
    void stop();
    bool isPlaying() const { return isPlaying_; }

    /// Position := trunc(total frames ÷ 100 × percent) (double precision), kept within the file.
    /// A playing player stops, moves and plays on.
    void setCurrentPositionPercent(float percent);
    /// Position ÷ total frames × 100 (single precision); 0 for an empty file.
    float currentPositionInPercent() const;
    /// The file's estimated duration in seconds, when known.
    std::optional<float> fileLength() const { return fileLength_; }

    /// Frames of the file at 44100 Hz, and the position in them.
    uint64_t totalPacketCount() const;
    uint64_t startingPacketCount() const;

private:
    AUFilePlayer(BufferManager* bufferManager, uint32_t maxSliceFrames);
    void fillBuffer(const AudioSlice& slice);  // PulseAudio thread
    void checkForEnd();

    std::unique_ptr<FilePlaybackStream> stream_;
    BufferManager* bufferManager_;
    std::vector<float> leftChannel_;  // audio thread: the slice's left channel
    std::optional<float> fileLength_;
    bool isPlaying_ = false;
    QTimer endWatch_;
};
