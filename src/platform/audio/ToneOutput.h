#pragma once
#include <QString>

#include <cstdint>
#include <functional>

/// Fills `frames` samples of each of `channelCount` planar buffers (all zero on entry). Runs on
/// the output's audio thread: it must not allocate, lock, log or wait.
using ToneRenderCallback = std::function<void(float* const* channels, int channelCount, uint32_t frames)>;

/// An output that plays what a render callback computes, in 32-bit float: the desktop's audio
/// server (TonePlaybackStream) or memory (OfflineToneOutput, for tests). Separate from capture.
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

    /// Starts rendering. Answers false with the reason in `error` when the output cannot play.
    virtual bool start(QString& error) = 0;
    /// Holds rendering; resume() continues where it stopped.
    virtual void pause() = 0;
    /// Stops rendering and drops what is queued; resume() starts afresh.
    virtual void stop() = 0;
    /// Renders again after pause() or stop(). Answers false with the reason in `error`.
    virtual bool resume(QString& error) = 0;
    /// True while rendering (started or resumed, not paused or stopped).
    virtual bool isRunning() const = 0;
};
