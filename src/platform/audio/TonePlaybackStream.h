#pragma once
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/TonePlaybackProgress.h"
#include "platform/audio/ToneOutput.h"

struct pa_stream;
struct pa_time_event;
struct pa_mainloop_api;
struct timeval;
class PulseMainLoop;

/// A tone output to the desktop's audio server: a stereo 32-bit float playback stream at
/// 44100 Hz on a connection of its own (separate from capture and file playback). The server
/// asks for audio on the PulseAudio thread; the stream renders it there through the callback in
/// planar chunks of at most kMaxRenderFrames and interleaves them into the server's buffer. The
/// scratch buffers are made once, so the audio thread never allocates.
///
/// The stream plays at exactly the level rendered: its own volume is pinned at 100 % of the
/// device's (a per-application volume the server remembers would shift every level) and it is
/// unmuted, with the media role "test".
///
/// The device is named each time a stream opens, from the device source: a device that went away
/// and came back is a new device, and the output the listener uses now may not be the one of an
/// hour ago. A paused stream plays on only while the source still names its device.
///
/// Nothing waits for the server. start() asks for a connection and the stream and returns;
/// status() says Opening until the server plays it, and Failed when it refuses, does not answer
/// within kOpenTimeoutMs, ends the stream (the server went away), moves it to another device
/// (the asked-for device went away), plays on a device the source no longer names (the output
/// changed under it), or no longer plays it (TonePlaybackProgress: the server leaves a timing
/// question unanswered, or the stream's playback position stands still while the server says it
/// plays or for far longer than any device's block). Right after a move it says Opening for up
/// to kMoveSettleMs while the source still names the old device: the source soon names the new
/// output, and what it then reads (headphones gone, say) tells the listener more than the move.
/// While stopped it says why start() last refused (no server answers). pause() fades the sound
/// out over kFadeFrames; the render corks the stream once it has written a full server queue of
/// silence after the fade, so the fade has been played however late the server plays (counted
/// in frames, never in time). resume() uncorks and fades in. stop() closes the stream at once
/// (what was queued is dropped).
///
/// Threads: main thread, except the render callback (PulseAudio thread, loop's lock held).
class TonePlaybackStream final : public ToneOutput {
public:
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kChannels = 2;
    static constexpr uint32_t kMaxRenderFrames = 1024;
    static constexpr uint32_t kFadeFrames = 441;  // 10 ms
    static constexpr int kOpenTimeoutMs = 5000;
    static constexpr int kMoveSettleMs = 1000;
    static constexpr int kTimingQueryMs = 100;

    /// Answers the server's name of the device to play on now (empty: the server's default
    /// output). Main thread.
    using DeviceNameSource = std::function<QString()>;

    /// Plays to `sinkName` (empty: the server's default output).
    explicit TonePlaybackStream(QString sinkName = {});
    /// Plays to the device `deviceName` names when the stream opens.
    explicit TonePlaybackStream(DeviceNameSource deviceName);
    ~TonePlaybackStream() override;

    double sampleRate() const override { return kSampleRate; }
    int channelCount() const override { return kChannels; }
    void setRenderCallback(ToneRenderCallback callback) override { callback_ = std::move(callback); }
    bool start(QString& error) override;
    void pause() override;
    void stop() override;
    bool resume(QString& error) override;
    bool isRunning() const override { return wanted_; }
    ToneOutputStatus status() const override;

private:
    enum class Failure { None, Refused, Ended, Moved };

    static void writeCallback(pa_stream* stream, size_t bytes, void* userdata);
    static void stateCallback(pa_stream* stream, void* userdata);
    static void movedCallback(pa_stream* stream, void* userdata);
    static void timingTimerCallback(pa_mainloop_api* api, pa_time_event* event, const timeval* when, void* userdata);
    static void timingCallback(pa_stream* stream, int success, void* userdata);
    void openStreamLocked();  // under the loop's lock, any thread
    void releaseStreamLocked();  // under the loop's lock, any thread
    void askTimingLocked();   // PulseAudio thread
    void render(size_t bytes);  // PulseAudio thread
    void sendCorkLocked(bool corked);  // under the loop's lock, any thread

    const DeviceNameSource deviceName_;
    std::unique_ptr<PulseMainLoop> loop_;
    QString sinkName_;  // the stream's device, named when it opens: written on the main thread under the loop's lock
    pa_stream* stream_ = nullptr;  // under the loop's lock
    bool corkSent_ = false;        // under the loop's lock
    pa_time_event* timingTimer_ = nullptr;  // asks for the stream's timing while it is open; under the loop's lock
    ToneRenderCallback callback_;
    std::vector<float> scratch_;  // planar: kChannels × kMaxRenderFrames
    float* scratchChannels_[kChannels] = {};

    // Main thread.
    bool wanted_ = false;
    int64_t openedAtNs_ = 0;
    ToneOutputFailure startRefusal_ = ToneOutputFailure::None;  // why start() last refused

    // Shared with the PulseAudio thread.
    std::atomic<bool> streamWanted_{false};  // the ready hook opens the stream
    std::atomic<bool> ready_{false};
    std::atomic<Failure> failure_{Failure::None};
    std::atomic<int> failureError_{0};
    std::atomic<int64_t> movedAtNs_{0};
    TonePlaybackProgress progress_;
    std::atomic<bool> silenced_{false};  // the fade's target: out (true) or in
    float fadeLevel_ = 0.0f;              // PulseAudio thread
    uint64_t silentFramesAfterFade_ = 0;  // PulseAudio thread
    uint64_t queueFrames_ = 0;            // the server's queue length; under the loop's lock
};
