#pragma once
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "platform/audio/SpscRing.h"

class CaptureStream;
class RecordFileWriter;
struct AudioSlice;

// Records the audio session's input to a file, apart from the capture chain: its own capture
// stream feeds a lock-free ring on the PulseAudio thread, and an encoder thread of its own
// drains the ring into the file and into the meter. The encoder sleeps until the ring holds a
// block's worth (or the record ends): it never wakes to find nothing.
//
// The record holds the input as the meter measures it: the stream takes the source mixed to one
// channel by the server, and every channel of the file carries it (so an AAC record encodes one
// channel, not two equal ones).
//
// A record asked for keeps being asked for when its stream cannot open (no server yet), dies
// (the server or the source went away) or is kept open without audio: record() again, or
// reopenIfInterrupted(), opens a new stream into the same file.
//
// Formats: AAC (44100 Hz, 2 channels) in a CAF file (desc, kuki, data, pakt chunks) or linear
// PCM (16-bit, 44100 Hz, 2 channels) in a WAV file.
//
// Metering: averagePower() is the average power of the input over the last metering interval
// (from one updateMeters() to the next), 10 × log10(mean of x²) in dBFS, never below −160; an
// interval without audio keeps the previous value.
//
// Threads: main thread only; the ring producer runs on the PulseAudio thread and the encoder
// on its own thread.
class AudioRecorder {
public:
    enum class Format { MPEG4AAC, LinearPCM };
    struct Settings {
        Format format = Format::MPEG4AAC;
        int sampleRate = 44100;
        int channels = 2;
    };

    static constexpr float kMeterFloorDb = -160.0f;

    /// Creates (truncates) the file and prepares the encoder. Answers null (logged) when the
    /// file or the encoder cannot be made.
    static std::unique_ptr<AudioRecorder> create(const QString& path, Settings settings);
    ~AudioRecorder();  // stop()

    /// Starts or resumes recording: from now on the recorder is recording (isRecording()). Answers
    /// whether its stream opened; false (logged) without a server, and then it records once a
    /// later record() or reopenIfInterrupted() opens one. Without record permission it answers
    /// false and does not record.
    bool record();
    /// While recording: opens a new stream when the current one never opened, was ended by the
    /// server, or has delivered nothing since the previous call (the first call after a stream
    /// opened only takes note; a stream still waiting for the server's answer is left to get
    /// it). Answers true when it opened one. Also logs what the stream's thread counted.
    bool reopenIfInterrupted();
    /// Stops taking audio; the file stays open for record().
    void pause();
    /// Holds the file back until beginFile(): the recorder takes and meters its input as usual
    /// but writes none of it, so the file can begin at a moment its owner chooses. Before
    /// record().
    void holdFileUntilBegun();
    /// The file begins with the audio that reaches the recorder from now on; what came while it
    /// was held is dropped. Harmless when the file is not held or has begun already.
    void beginFile();
    /// Writes what was taken and completes the file; synchronous. Harmless when stopped.
    void stop();
    /// True between record() and pause() or stop().
    bool isRecording() const { return recording_; }
    /// True once stop() completed the file; the recorder cannot record again.
    bool isStopped() const { return stopped_; }

    /// Ends the current metering interval.
    void updateMeters();
    /// The input's average power over the last metering interval, dBFS.
    float averagePower() const { return averagePower_; }
    /// True once a metering interval ended with input in it; until then averagePower() is the
    /// floor, which measures nothing.
    bool hasMetered() const { return hasMetered_; }

    /// True once a write to the file failed (a full disk, a removed drive): nothing more is
    /// written, and what was written before stays readable.
    bool hasWriteFailed() const { return writeFailed_.load(); }
    /// Frames written to the file so far (complete after stop()).
    uint64_t framesWritten() const { return framesWritten_.load(); }
    /// True while the current stream waits for the server's answer (for tests and diagnostics).
    bool isStreamOpening() const;
    /// Times the encoder was woken to take audio (for tests and diagnostics).
    uint32_t encoderWakeups() const { return encoderWakeups_.load(std::memory_order_relaxed); }
    QString path() const { return path_; }

private:
    AudioRecorder(const QString& path, std::unique_ptr<RecordFileWriter> writer);
    void takeSlice(const AudioSlice& slice);  // PulseAudio thread
    void encodeLoop();                        // encoder thread
    void wakeEncoder();                       // any thread
    bool openStream();

    const QString path_;
    std::unique_ptr<RecordFileWriter> writer_;  // encoder thread while it runs
    std::unique_ptr<CaptureStream> stream_;
    SpscRing ring_;
    std::thread encoder_;
    std::atomic<bool> finishing_{false};
    std::atomic<uint32_t> encoderWakeups_{0};  // bumped (and waited on) to wake the encoder
    std::atomic<uint64_t> framesWritten_{0};
    // The file starts at the fileStartFrame_-th frame the ring took (framesTaken_ counts them);
    // kFileHeld keeps every frame out of it.
    static constexpr uint64_t kFileHeld = UINT64_MAX;
    std::atomic<uint64_t> framesTaken_{0};
    std::atomic<uint64_t> fileStartFrame_{0};
    std::atomic<bool> writeFailed_{false};

    mutable QMutex meterMutex_;  // encoder thread ↔ main thread
    double meterSumOfSquares_ = 0;
    uint64_t meterSamples_ = 0;
    float averagePower_ = kMeterFloorDb;  // main thread
    bool hasMetered_ = false;             // main thread
    std::optional<uint64_t> deliveredAtLastLook_;  // the stream's frames at the last reopenIfInterrupted()
    bool recording_ = false;
    bool stopped_ = false;
};
