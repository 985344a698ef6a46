#include "platform/audio/TonePlaybackStream.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/PulseMainLoop.h"

namespace {
constexpr int kTonePlaybackWaitMs = 3000;
constexpr size_t kToneFrameBytes = sizeof(float) * TonePlaybackStream::kChannels;
constexpr uint32_t kToneLatencyFrames = 2048;  // ~46 ms queued at the server
}  // namespace

TonePlaybackStream::TonePlaybackStream(QString sinkName)
    : sinkName_(std::move(sinkName)), scratch_(size_t(kChannels) * kMaxRenderFrames)
{
    for (int channel = 0; channel < kChannels; ++channel)
        scratchChannels_[channel] = scratch_.data() + size_t(channel) * kMaxRenderFrames;
}

TonePlaybackStream::~TonePlaybackStream()
{
    stop();
}

bool TonePlaybackStream::start(QString& error)
{
    if (stream_)
        return cork(false, error);
    if (!loop_)
        loop_ = std::make_unique<PulseMainLoop>(QStringLiteral("Sonarium hearing test"));
    if (!loop_->isConnected() && !loop_->connect(kTonePlaybackWaitMs)) {
        error = loop_->lastError();
        return false;
    }
    failed_ = false;
    corked_ = false;
    PulseMainLoop::Lock lock(*loop_);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(kSampleRate), uint8_t(kChannels)};
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    stream_ = pa_stream_new(loop_->context(), "Sonarium hearing test tone", &spec, &map);
    if (!stream_) {
        error = QString::fromUtf8(pa_strerror(pa_context_errno(loop_->context())));
        return false;
    }
    pa_stream_set_write_callback(stream_, &TonePlaybackStream::writeCallback, this);
    pa_buffer_attr attributes;
    std::memset(&attributes, 0xff, sizeof attributes);  // server defaults for all but the queue length
    attributes.tlength = uint32_t(kToneLatencyFrames * kToneFrameBytes);
    const QByteArray sink = sinkName_.toUtf8();
    if (pa_stream_connect_playback(stream_, sink.isEmpty() ? nullptr : sink.constData(), &attributes,
                                   PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0
        || !loop_->waitForStreamReadyLocked(stream_, kTonePlaybackWaitMs)) {
        error = QString::fromUtf8(pa_strerror(pa_context_errno(loop_->context())));
        PulseMainLoop::releaseStreamLocked(stream_);
        return false;
    }
    // Taken over from the readiness wait: from now on a failure of the stream is remembered.
    pa_stream_set_state_callback(stream_, &TonePlaybackStream::stateCallback, this);
    return true;
}

void TonePlaybackStream::pause()
{
    QString ignored;
    if (stream_)
        cork(true, ignored);
}

void TonePlaybackStream::stop()
{
    if (!stream_)
        return;
    PulseMainLoop::Lock lock(*loop_);
    PulseMainLoop::releaseStreamLocked(stream_);
    corked_ = false;
}

bool TonePlaybackStream::resume(QString& error)
{
    if (stream_ && hasFailed())
        stop();
    return start(error);
}

bool TonePlaybackStream::cork(bool corked, QString& error)
{
    PulseMainLoop::Lock lock(*loop_);
    if (!loop_->waitForOperationLocked(pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr), kTonePlaybackWaitMs)) {
        error = QString::fromUtf8(pa_strerror(pa_context_errno(loop_->context())));
        return false;
    }
    corked_ = corked;
    return true;
}

void TonePlaybackStream::writeCallback(pa_stream*, size_t bytes, void* userdata)
{
    static_cast<TonePlaybackStream*>(userdata)->render(bytes);
}

void TonePlaybackStream::stateCallback(pa_stream* stream, void* userdata)
{
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        static_cast<TonePlaybackStream*>(userdata)->failed_.store(true, std::memory_order_relaxed);
}

void TonePlaybackStream::render(size_t bytes)
{
    void* data = nullptr;
    size_t size = bytes;
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data)
        return;
    const size_t frames = size / kToneFrameBytes;
    auto* out = static_cast<float*>(data);
    for (size_t done = 0; done < frames;) {
        const auto chunk = uint32_t(std::min<size_t>(kMaxRenderFrames, frames - done));
        std::fill(scratch_.begin(), scratch_.end(), 0.0f);
        if (callback_)
            callback_(scratchChannels_, kChannels, chunk);
        for (uint32_t frame = 0; frame < chunk; ++frame) {
            for (int channel = 0; channel < kChannels; ++channel)
                out[(done + frame) * kChannels + size_t(channel)] = scratchChannels_[channel][frame];
        }
        done += chunk;
    }
    pa_stream_write(stream_, data, frames * kToneFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
}
