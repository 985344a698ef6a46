#pragma once
#include <QString>

#include <memory>

class FilePlaybackStream;

/// Plays one record's audio file to the default output (the PulseAudio playback stream), for the
/// rows of the records list. Positions are in seconds.
/// Main thread only.
class RecordPlayer {
public:
    /// Opens `path`; a file that cannot be read leaves the player empty (duration 0, logged).
    explicit RecordPlayer(const QString& path);
    ~RecordPlayer();

    bool isReady() const { return stream_ != nullptr; }
    double duration() const;
    double currentTime() const;
    /// Moves the position (stops playback first when it runs, and starts it again).
    void setCurrentTime(double seconds);
    /// Starts from the current position; false when it could not (no file, no audio server).
    bool play();
    void stop();
    bool isPlaying() const;
    /// True once the file has been played to its end since the last play().
    bool finished() const;

private:
    std::unique_ptr<FilePlaybackStream> stream_;
};
