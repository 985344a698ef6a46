#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/SpscRing.h"
#include "platform/camera/MovieAudioTimeline.h"

/// Writes a QuickTime movie live: H.264 pictures (libx264, after libswscale turns the BGRA
/// frames into YUV 4:2:0) and, when asked, one AAC-LC mono sound track at 64 kbit/s, in a
/// fragmented MOV (a fragment at least every second), so a file cut short by a crash still
/// plays up to its last fragment.
///
/// Time: frames and sound carry CLOCK_MONOTONIC time stamps in ns. Frames before the `startNs`
/// given to start(), and frames not later than the previous one, are left out; time zero of the
/// movie is the first picture kept, and sound from before it is cut off, so both tracks start
/// together. Sound is placed by MovieAudioTimeline: by its sample count within one capture
/// stream, by its time stamps where a stream starts; where no sound arrived for a while (the
/// audio server went away) the track gets silence up to the new stream's first slice, and
/// sound that overlaps what was placed already is left out, so the sound stays with the
/// pictures. The sound track never runs ahead of the pictures: sound placed after the newest
/// picture written waits in the ring, and what is after the last picture when the movie is
/// finished is left out. The sound of the last pictures is usually still on its way when the
/// recording stops (the audio thread hands it over late on a busy machine): finishing waits
/// for it, at most Settings::lateSoundWaitMs; what has not come by then is silence. The track
/// ends with the last picture.
///
/// Threads: start(), finish(), cancel() and the destructor on one owning thread (the main
/// thread); appendVideoFrame() from one producer thread (the composer); appendAudio() from the
/// real-time audio thread: it only copies into a preallocated lock-free ring. Encoding and file
/// writing run on the writer's own thread; the completion and the failure handler are called
/// there.
class MovieWriter {
public:
    struct Settings {
        QString path;
        QSize size{720, 1280};
        bool withAudio = true;
        int audioSampleRate = 44100;  ///< the rate of the samples handed to appendAudio(), Hz
        int audioBitRate = 64000;     ///< bit/s
        int framesPerSecond = 30;     ///< nominal picture rate: one key frame per second of it
        int lateSoundWaitMs = 3000;   ///< the longest finish() waits for the last pictures' sound
    };
    using Completion = std::function<void()>;
    using FailureHandler = std::function<void(const QString& reason)>;

    explicit MovieWriter(Settings settings);
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    /// Called once, on the writer thread, when writing fails; the writer then stops and closes
    /// the file as far as it was written. Set before start().
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }

    /// Creates the file, writes its header and starts the writer thread. False with the reason
    /// in `error` when the encoders or the file cannot be opened. The file must be new: a name
    /// taken already, by a file or a link, is refused (ExclusiveFileOutput).
    bool start(int64_t startNs, QString* error);
    /// Queues one picture (converted to the movie's size when it differs). A full queue drops
    /// the picture and counts it.
    void appendVideoFrame(const QImage& frame, int64_t timeNs);
    /// Audio thread: `count` mono samples; `sampleTime` counts the samples their capture stream
    /// delivered before them, and their first was captured at `firstSampleHostNs`
    /// (CLOCK_MONOTONIC, ns).
    void appendAudio(const float* samples, uint32_t count, uint64_t sampleTime, int64_t firstSampleHostNs);
    /// Writes what is queued, ends the file and then calls `completion` on the writer thread.
    /// While `soundMayStillCome` (the capture delivers), it first waits for the sound of the
    /// last picture (bounded, see above): sound handed to appendAudio() meanwhile is still
    /// taken, so keep the audio tap until the completion. Nothing when not running.
    void finish(Completion completion, bool soundMayStillCome = true);
    /// Abandons the movie: the thread stops at once and the file is closed without its ending
    /// (a finish already under way is completed instead, without waiting for late sound).
    /// Returns when the thread has ended.
    void cancel();

    /// The time of the last picture written, from time zero, in ns.
    int64_t recordedDurationNs() const { return recordedNs_.load(); }
    uint64_t droppedVideoFrames() const { return droppedFrames_.load(); }
    uint64_t droppedAudioSamples() const { return audioRing_.droppedValues(); }
    bool hasFailed() const { return failed_.load(); }

private:
    struct Encoders;
    enum class State { Idle, Running, Finishing, Cancelled, Done };
    struct QueuedFrame {
        QImage image;
        int64_t timeNs;
    };

    void run();
    bool writeFrame(const QueuedFrame& frame);
    /// Encodes the sound that has arrived, up to the newest picture written.
    bool writeAudio();
    bool writeAudioPacket(const uint8_t* data, int size);
    bool encodeAudio(const float* samples, uint32_t count);
    bool encodeSilence(int64_t count);
    /// The newest picture's time on the movie's time line, in samples of sound.
    int64_t picturesEndSamples() const;
    /// Finishing: waits for the sound of the last picture, then ends the track with it.
    bool endSoundTrack();
    /// Whether to wait on for the sound of the last picture: some of it is missing, the wait
    /// has not run out and nobody asked to hurry. Waits a poll interval before answering true.
    bool lateSoundMayCome(int64_t finishAskedNs);
    bool finishFile();
    void fail(const QString& reason);
    void joinThread();

    Settings settings_;
    FailureHandler failureHandler_;
    std::unique_ptr<Encoders> encoders_;
    int64_t startNs_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QueuedFrame> frames_;
    State state_ = State::Idle;
    bool hurry_ = false;  // finishing waits for no late sound (none comes, or cancel())
    Completion completion_;
    std::thread thread_;

    SpscRing audioRing_;
    MovieAudioTimeline audioTimeline_;
    std::atomic<int64_t> recordedNs_{0};
    std::atomic<uint64_t> droppedFrames_{0};
    std::atomic<bool> failed_{false};
};
