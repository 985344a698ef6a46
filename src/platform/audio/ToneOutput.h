#pragma once
#include <QString>

#include <cstdint>
#include <functional>

/// Fills `frames` samples of each of `channelCount` planar buffers (all zero on entry). Runs on
/// the output's audio thread: it must not allocate, lock, log or wait.
using ToneRenderCallback = std::function<void(float* const* channels, int channelCount, uint32_t frames)>;

/// What a tone output does now, as the main thread sees it.
enum class ToneOutputState {
    Stopped,  ///< never started, paused or stopped
    Opening,  ///< started; the device does not play yet (or, for a moment after a move, plays elsewhere)
    Playing,  ///< the device takes what the callback renders
    Failed,   ///< started, but the device cannot play, stopped taking audio or changed
};

/// Why a tone output cannot play: what the user is told (the details are in the status's
/// failureReason).
enum class ToneOutputFailure {
    None,
    NoServer,     ///< no audio server answers
    Refused,      ///< the server (or the device) refused to play
    OpenTimedOut, ///< the server did not start playing in time
    Ended,        ///< the server ended the playback (it went away)
    Moved,        ///< the playback was moved to another device
    Stalled,      ///< the server stopped playing the stream (it hangs, or its position stands still)
};

/// What a tone output does now and, when it failed, why: read together, so that a Failed state
/// always comes with its reason even while the device's state changes.
struct ToneOutputStatus {
    ToneOutputState state = ToneOutputState::Stopped;
    ToneOutputFailure failure = ToneOutputFailure::None;
    QString failureReason;  ///< why the output is Failed, in detail for the log; empty otherwise
};

/// An output that plays what a render callback computes, in 32-bit float: the desktop's audio
/// server (TonePlaybackStream) or memory (OfflineToneOutput, for tests). Separate from capture.
///
/// Nothing here waits for the device: start() and resume() ask for playback and return, and the
/// device's answer shows in state() later. A caller that must know what the listener hears
/// checks status() (a hearing test counts only time spent Playing).
///
/// Threads: everything on the main thread, except the render callback (audio thread).
class ToneOutput {
public:
    virtual ~ToneOutput() = default;

    /// Frames per second of the rendered audio (Hz).
    virtual double sampleRate() const = 0;
    /// Buffers handed to the render callback: channel 0 is left, 1 right.
    virtual int channelCount() const = 0;
    /// Set before start(); kept until the output is destroyed.
    virtual void setRenderCallback(ToneRenderCallback callback) = 0;

    /// Starts rendering. Answers false with the reason in `error` when the output cannot play at
    /// all; a refusal that comes later shows as ToneOutputState::Failed.
    virtual bool start(QString& error) = 0;
    /// Holds rendering (fading out first where the device plays for real); resume() continues.
    virtual void pause() = 0;
    /// Stops rendering at once and drops what is queued; resume() starts afresh.
    virtual void stop() = 0;
    /// Renders again after pause() or stop(). Answers false with the reason in `error`.
    virtual bool resume(QString& error) = 0;
    /// True while asked to render (started or resumed, not paused or stopped), whether or not the
    /// device plays yet: see state().
    virtual bool isRunning() const = 0;
    /// The state and, when Failed, its kind and reason, from one reading of the device. While
    /// stopped, `failure` says why start() or resume() last refused (None when they did not).
    virtual ToneOutputStatus status() const = 0;
    ToneOutputState state() const { return status().state; }
    ToneOutputFailure failure() const { return status().failure; }
};
