#pragma once
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/ToneOutput.h"

struct pa_stream;
class PulseMainLoop;

/// A tone output to the desktop's audio server: a stereo 32-bit float playback stream at
/// 44100 Hz on a connection of its own (separate from capture and file playback). The server
/// asks for audio on the PulseAudio thread; the stream renders it there through the callback in
/// planar chunks of at most kMaxRenderFrames and interleaves them into the server's buffer. The
/// scratch buffers are made once, so the audio thread never allocates.
///
/// pause() corks the stream (the server holds what it has), stop() closes it (what was queued
/// is dropped), resume() uncorks or opens a new stream. A server that refuses or goes away makes
/// start()/resume() answer its reason.
///
/// Threads: main thread, except the render callback (PulseAudio thread, loop's lock held).
class TonePlaybackStream final : public ToneOutput {
public:
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kChannels = 2;
    static constexpr uint32_t kMaxRenderFrames = 1024;

    /// Plays to `sinkName` (empty: the server's default output).
    explicit TonePlaybackStream(QString sinkName = {});
    ~TonePlaybackStream() override;

    double sampleRate() const override { return kSampleRate; }
    int channelCount() const override { return kChannels; }
    void setRenderCallback(ToneRenderCallback callback) override { callback_ = std::move(callback); }
    bool start(QString& error) override;
    void pause() override;
    void stop() override;
    bool resume(QString& error) override;
    bool isRunning() const override { return stream_ && !corked_; }

    /// True once the server refused or ended the running stream. Any thread.
    bool hasFailed() const { return failed_.load(std::memory_order_relaxed); }

private:
    static void writeCallback(pa_stream* stream, size_t bytes, void* userdata);
    static void stateCallback(pa_stream* stream, void* userdata);
    void render(size_t bytes);  // PulseAudio thread
    bool cork(bool corked, QString& error);

    const QString sinkName_;
    std::unique_ptr<PulseMainLoop> loop_;
    pa_stream* stream_ = nullptr;
    bool corked_ = false;
    ToneRenderCallback callback_;
    std::vector<float> scratch_;  // planar: kChannels × kMaxRenderFrames
    float* scratchChannels_[kChannels] = {};
    std::atomic<bool> failed_{false};
};
