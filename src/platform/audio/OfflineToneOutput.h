#pragma once
#include <vector>

#include "platform/audio/ToneOutput.h"

/// A tone output that renders into memory when asked: renderFrames() pulls the callback in
/// buffers of `bufferFrames` (as an audio server would) while the output runs, and keeps every
/// rendered sample per channel. For tests of what a tone engine plays.
/// Main thread only (the callback runs on the caller's thread).
class OfflineToneOutput final : public ToneOutput {
public:
    explicit OfflineToneOutput(double sampleRate = 44100.0, int channelCount = 2, uint32_t bufferFrames = 512);

    double sampleRate() const override { return sampleRate_; }
    int channelCount() const override { return channelCount_; }
    void setRenderCallback(ToneRenderCallback callback) override { callback_ = std::move(callback); }
    bool start(QString& error) override;
    void pause() override { running_ = false; }
    void stop() override { running_ = false; }
    bool resume(QString& error) override { return start(error); }
    bool isRunning() const override { return running_; }
    ToneOutputStatus status() const override;

    /// Renders `frames` frames (whole buffers; the last may be shorter) when running; answers the
    /// frames rendered (0 while paused or stopped).
    uint64_t renderFrames(uint64_t frames);
    /// Every sample rendered so far on `channel`.
    const std::vector<float>& rendered(int channel) const { return rendered_.at(size_t(channel)); }
    void clearRendered();
    /// Makes start() and resume() fail with `error` (empty: they succeed again), a failure of
    /// kind `kind`.
    void refuseStart(const QString& error, ToneOutputFailure kind = ToneOutputFailure::Refused)
    {
        refusal_ = error;
        refusalKind_ = kind;
    }
    /// Makes the running output Failed with `reason` (as a device that went away by default),
    /// until the next start() or resume().
    void failWhileRunning(const QString& reason, ToneOutputFailure kind = ToneOutputFailure::Ended)
    {
        failure_ = reason;
        failureKind_ = kind;
    }

private:
    const double sampleRate_;
    const int channelCount_;
    const uint32_t bufferFrames_;
    ToneRenderCallback callback_;
    bool running_ = false;
    QString refusal_;
    ToneOutputFailure refusalKind_ = ToneOutputFailure::Refused;
    QString failure_;
    ToneOutputFailure failureKind_ = ToneOutputFailure::Ended;
    std::vector<std::vector<float>> rendered_;
    std::vector<std::vector<float>> scratch_;
    std::vector<float*> scratchPointers_;
};
