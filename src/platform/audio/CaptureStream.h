#pragma once
#include <QMetaObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/audio/AudioSlice.h"

struct pa_buffer_attr;
struct pa_operation;
struct pa_stream;
class PulseMainLoop;

// A PulseAudio record stream of 32-bit float samples at 44100 Hz from the audio session's
// preferred input (or the server's default source). It hands the captured audio to its
// receiver on the PulseAudio thread in slices of at most `maxSliceFrames` frames: a chunk the
// server delivers in one piece is cut into several slices, never dropped.
//
// While the application is in the background (minimised, hidden, the session locked) nobody
// watches the readings change, so the stream asks the server for its larger background
// fragment: fewer deliveries wake the app and the server. Each slice carries the fragment in
// force (AudioSlice::deliveryFrames).
//
// The stream opens only while the audio session's record permission is granted and a server
// answers. Opening never waits for the server: start() asks for the stream and returns, and the
// stream turns ready (audio flows) or failed (hasFailed()) when the server answers, however
// long that takes. A stream that stopped cannot be resumed in place: start() makes a new one.
//
// Threads: construct, start(), stop(), logAudioThreadEvents() and destroy on the main thread.
// The receiver runs on the PulseAudio thread with the loop's lock held; it must not allocate,
// lock, log or wait. stop() returns only after the last call of the receiver has ended.
class CaptureStream {
public:
    using Receiver = std::function<void(const AudioSlice&)>;

    struct Format {
        uint32_t channels = 1;
        /// Largest slice handed to the receiver, in frames.
        uint32_t maxSliceFrames = 220;
        /// How much audio the server gathers before delivering, in frames (latency). Every
        /// delivery wakes the PulseAudio thread and the server: larger fragments cost less.
        uint32_t fragmentFrames = 1024;
        /// The fragment while the application is in the background, in frames.
        uint32_t backgroundFragmentFrames = 4096;
    };

    CaptureStream(const QString& name, Format format, Receiver receiver);
    ~CaptureStream();

    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    /// Asks the server for the stream without waiting for its answer; audio flows once the
    /// server made it. Answers false, logging why, when the record permission is denied, no
    /// server is connected or the request cannot be sent. A refusal that comes later (an
    /// unknown source, say) shows as hasFailed() and is logged by logAudioThreadEvents().
    bool start();
    /// Closes the stream without waiting for the server. Once it returns no receiver call runs
    /// or will run. Harmless when not running or when the server vanished.
    void stop();
    /// True from start() to stop(): the stream is opening, delivering or failed.
    bool isRunning() const { return stream_ != nullptr; }
    /// True while the server has not yet answered start(). Main thread.
    bool isOpening() const
    {
        return stream_ != nullptr && !ready_.load(std::memory_order_relaxed) && !failed_.load(std::memory_order_relaxed);
    }
    /// True when the server refused the stream or ended it (its source went away, the server
    /// failed): no audio comes until start() opens a new one. Any thread.
    bool hasFailed() const { return failed_.load(std::memory_order_relaxed); }

    const Format& format() const { return format_; }
    /// The fragment asked of the server now: the format's, or its background one while the
    /// application is in the background. Any thread.
    uint32_t fragmentFrames() const { return fragmentFrames_.load(std::memory_order_relaxed); }
    /// Frames delivered since the last start().
    uint64_t deliveredFrames() const { return delivered_.load(std::memory_order_relaxed); }

    /// Logs what the PulseAudio thread counted since the last call (overruns: audio the server
    /// had to throw away because it was not read in time; holes in the stream; the fragment the
    /// server granted after a change of the application's state) and, once, why the current
    /// stream failed.
    void logAudioThreadEvents();

private:
    static void readCallback(pa_stream* stream, size_t bytes, void* userdata);
    static void overflowCallback(pa_stream* stream, void* userdata);
    static void fragmentSentCallback(pa_stream* stream, int success, void* userdata);
    static void stateCallback(pa_stream* stream, void* userdata);
    static void movedCallback(pa_stream* stream, void* userdata);
    static void eventCallback(pa_stream* stream, const char* name, struct pa_proplist* properties, void* userdata);
    void deliverAvailable();
    /// PulseAudio thread: how long ago the oldest frame waiting to be read was captured, in ns
    /// (the server's latency of the stream, at least the length of what waits); 0 before the
    /// server's first timing answer.
    int64_t captureAgeOfReadableNs() const;
    /// Main thread: asks the server for the fragment of the application's state.
    void followApplicationState();
    /// PulseAudio thread or under the loop's lock: sends the current fragment to a ready stream.
    void sendFragmentLocked();
    /// The buffer attributes asking for the current fragment; notes it as the one sent.
    pa_buffer_attr attributesForCurrentFragmentLocked();
    void dropFragmentOperationLocked();

    const QByteArray name_;
    const Format format_;
    const Receiver receiver_;
    PulseMainLoop* loop_ = nullptr;  // the loop the current stream lives on
    pa_stream* stream_ = nullptr;
    QByteArray source_;  // the source asked for at start(); empty: the server's default
    std::atomic<uint32_t> fragmentFrames_;
    uint32_t connectedFragmentFrames_ = 0;  // the fragment last sent to the server; under the loop's lock
    pa_operation* fragmentOperation_ = nullptr;  // the last request of a fragment; under the loop's lock
    QMetaObject::Connection applicationStateConnection_;

    std::atomic<uint64_t> delivered_{0};
    std::atomic<bool> ready_{false};
    std::atomic<bool> failed_{false};
    std::atomic<int> failureError_{0};  // the server's error code when the stream failed
    std::atomic<uint32_t> overflows_{0};
    std::atomic<uint32_t> holes_{0};
    std::atomic<uint32_t> fragmentAnswers_{0};       // the server's answers to a new fragment
    std::atomic<uint32_t> grantedFragmentFrames_{0};  // what the last one granted; 0: refused
    uint32_t loggedFragmentAnswers_ = 0;  // main thread
    uint32_t loggedOverflows_ = 0;  // main thread
    uint32_t loggedHoles_ = 0;      // main thread
    bool loggedFailure_ = false;    // main thread: the current stream's failure was logged
};
