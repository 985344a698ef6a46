#pragma once
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioSlice.h"
#include "platform/audio/SpscRing.h"

struct pa_stream;
class PulseMainLoop;

// Plays an audio file to the server's default output at 44100 Hz stereo float and hands every
// played chunk to a receiver on the PulseAudio thread, in slices of at most `maxSliceFrames`.
//
// A decoder thread reads the file (AudioFileReader) ahead into a lock-free ring; the PulseAudio
// thread takes what the output asks for from the ring. Only frames taken from the file reach the
// receiver and advance the position; a shortfall is played as silence. Once the decoder has
// reached the end of the file and the ring is empty, the PulseAudio thread marks endReached()
// and plays silence until stop(): it never stops the stream itself.
//
// Starting never waits for the server or the decoder: the stream opens in the background and
// plays once the decoder has the first frames; a stream the server refuses or ends shows as
// hasFailed().
//
// Threads: everything on the main thread, except the receiver (PulseAudio thread, loop's lock
// held: no allocation, lock, logging or waiting) and the decoder thread inside.
class FilePlaybackStream {
public:
    using Receiver = std::function<void(const AudioSlice&)>;

    /// Opens `path` for playback. Answers null when the file cannot be read (logged).
    static std::unique_ptr<FilePlaybackStream> open(const QString& path, uint32_t maxSliceFrames, Receiver receiver);
    ~FilePlaybackStream();

    double durationSeconds() const { return reader_.durationSeconds(); }
    /// Frames of the file at 44100 Hz (estimated from the duration).
    uint64_t totalFrames() const { return totalFrames_; }

    /// Starts playing from positionFrames() without waiting. Answers false (logged) when no
    /// server answers or the stream cannot be made; a later refusal shows as hasFailed().
    bool start();
    /// Stops playing; synchronous. The position stays where playback was.
    void stop();
    bool isRunning() const { return stream_ != nullptr; }
    /// True when the server refused or ended the running stream. Any thread.
    bool hasFailed() const { return failed_.load(std::memory_order_relaxed); }

    /// Frames played (and handed to the receiver) from the start of the file.
    uint64_t positionFrames() const { return position_.load(std::memory_order_relaxed); }
    /// Moves the position; only while stopped.
    void setPositionFrames(uint64_t frame);
    /// True once the whole file has been played since the last start().
    bool endReached() const { return endReached_.load(std::memory_order_acquire); }

    /// Logs what the PulseAudio thread counted since the last call (output asked for audio
    /// the decoder had not yet read).
    void logAudioThreadEvents();

    /// True once the decoder has read the whole file. Any thread.
    bool decoderFinished() const { return decoderDone_.load(std::memory_order_acquire); }
    /// Tests only: runs on the PulseAudio thread when the server asks for audio before the
    /// decoder has any, just before the request is left for the decoder to answer.
    static std::function<void(const FilePlaybackStream&)> waitingHookForTesting;
    /// Tests only: runs on the decoder thread before it reads anything.
    static std::function<void()> decoderStartHookForTesting;

private:
    FilePlaybackStream(uint32_t maxSliceFrames, Receiver receiver);
    static void writeCallback(pa_stream* stream, size_t bytes, void* userdata);
    static void stateCallback(pa_stream* stream, void* userdata);
    void answerPendingRequest();        // decoder thread: plays what the server asked for
    void writeAvailable(size_t bytes);  // PulseAudio thread
    void decodeLoop();                  // decoder thread
    void startDecoder();
    void stopDecoder();

    const uint32_t maxSliceFrames_;
    const Receiver receiver_;
    AudioFileReader reader_;  // decoder thread while it runs, else main thread
    uint64_t totalFrames_ = 0;
    SpscRing ring_;           // decoder thread → PulseAudio thread, interleaved stereo
    std::thread decoder_;
    std::atomic<bool> decoderStop_{false};
    std::atomic<bool> decoderDone_{false};

    PulseMainLoop* loop_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<uint64_t> position_{0};
    std::atomic<bool> endReached_{false};
    std::atomic<bool> failed_{false};
    std::atomic<bool> requestPending_{false};  // the server asked before the decoder had audio
    bool playedAnything_ = false;              // PulseAudio thread (or under the loop's lock)
    std::atomic<uint32_t> starved_{0};
    uint32_t loggedStarved_ = 0;  // main thread
};
