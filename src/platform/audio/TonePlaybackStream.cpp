#include "platform/audio/TonePlaybackStream.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioSlice.h"
#include "platform/audio/PulseMainLoop.h"

namespace {
constexpr size_t kToneFrameBytes = sizeof(float) * TonePlaybackStream::kChannels;
constexpr uint32_t kToneLatencyFrames = 2048;  // ~46 ms queued at the server
constexpr int64_t kToneNsPerMs = 1000000;

/// When the next timing question is due (wall time: the loop's timers take it; a stream whose
/// connection failed has no context for the loop's monotonic ones).
timeval nextTimingQuestion()
{
    timeval when;
    pa_gettimeofday(&when);
    return *pa_timeval_add(&when, pa_usec_t(TonePlaybackStream::kTimingQueryMs) * PA_USEC_PER_MSEC);
}
}  // namespace

TonePlaybackStream::TonePlaybackStream(QString sinkName)
    : TonePlaybackStream(DeviceNameSource([name = std::move(sinkName)] { return name; }))
{
}

TonePlaybackStream::TonePlaybackStream(DeviceNameSource deviceName)
    : deviceName_(std::move(deviceName)), scratch_(size_t(kChannels) * kMaxRenderFrames)
{
    for (int channel = 0; channel < kChannels; ++channel)
        scratchChannels_[channel] = scratch_.data() + size_t(channel) * kMaxRenderFrames;
}

TonePlaybackStream::~TonePlaybackStream()
{
    stop();
    // The connection goes before the members its ready hook reads.
    loop_.reset();
}

bool TonePlaybackStream::start(QString& error)
{
    if (wanted_)
        return true;
    startRefusal_ = ToneOutputFailure::None;
    const int64_t now = monotonicNowNs();
    const QString device = deviceName_ ? deviceName_() : QString();
    if (!loop_) {
        loop_ = std::make_unique<PulseMainLoop>(QStringLiteral("Sonarium hearing test"));
        loop_->setReadyHook([this] {
            if (streamWanted_.load() && !stream_)
                openStreamLocked();
        });
    }
    PulseMainLoop::Lock lock(*loop_);
    if (stream_ && failure_.load() == Failure::None && device == sinkName_) {
        // Paused on the device named now: the stream is still there; play on from it.
        wanted_ = true;
        silenced_.store(false);
        progress_.restart(now);  // the position stood still while corked
        if (corkSent_)
            sendCorkLocked(false);
        return true;
    }
    releaseStreamLocked();
    failure_.store(Failure::None);
    ready_.store(false);
    silenced_.store(false);
    openedAtNs_ = now;
    sinkName_ = device;
    streamWanted_.store(true);
    if (loop_->isConnected()) {
        openStreamLocked();
    } else if (!loop_->isConnecting() && !loop_->connectAsync()) {
        error = loop_->lastError();
        streamWanted_.store(false);
        startRefusal_ = ToneOutputFailure::NoServer;
        return false;
    }
    wanted_ = true;
    return true;
}

void TonePlaybackStream::openStreamLocked()
{
    fadeLevel_ = 0.0f;  // no render runs now: the loop's lock is held
    silentFramesAfterFade_ = 0;
    queueFrames_ = kToneLatencyFrames;
    corkSent_ = false;
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(kSampleRate), uint8_t(kChannels)};
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "test");
    stream_ = pa_stream_new_with_proplist(loop_->context(), "Sonarium hearing test tone", &spec, &map, properties);
    pa_proplist_free(properties);
    if (!stream_) {
        failureError_.store(pa_context_errno(loop_->context()));
        failure_.store(Failure::Refused);
        return;
    }
    pa_stream_set_write_callback(stream_, &TonePlaybackStream::writeCallback, this);
    pa_stream_set_state_callback(stream_, &TonePlaybackStream::stateCallback, this);
    pa_stream_set_moved_callback(stream_, &TonePlaybackStream::movedCallback, this);
    pa_buffer_attr attributes;
    std::memset(&attributes, 0xff, sizeof attributes);  // server defaults for all but the queue length
    attributes.tlength = uint32_t(kToneLatencyFrames * kToneFrameBytes);
    // 100 % of the device's volume, whatever the server remembers for this application.
    pa_cvolume volume;
    pa_cvolume_set(&volume, kChannels, PA_VOLUME_NORM);
    const QByteArray sink = sinkName_.toUtf8();
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_UNMUTED | PA_STREAM_RELATIVE_VOLUME);
    if (pa_stream_connect_playback(stream_, sink.isEmpty() ? nullptr : sink.constData(), &attributes, flags, &volume,
                                   nullptr)
        < 0) {
        failureError_.store(pa_context_errno(loop_->context()));
        failure_.store(Failure::Refused);
        releaseStreamLocked();
    }
}

void TonePlaybackStream::releaseStreamLocked()
{
    if (timingTimer_) {
        pa_threaded_mainloop_get_api(loop_->mainloop())->time_free(timingTimer_);
        timingTimer_ = nullptr;
    }
    PulseMainLoop::releaseStreamLocked(stream_);
}

void TonePlaybackStream::pause()
{
    if (!wanted_)
        return;
    wanted_ = false;
    silenced_.store(true);  // the render fades out, then corks
}

void TonePlaybackStream::stop()
{
    wanted_ = false;
    if (!loop_)
        return;
    streamWanted_.store(false);
    PulseMainLoop::Lock lock(*loop_);
    releaseStreamLocked();
    ready_.store(false);
    corkSent_ = false;
}

bool TonePlaybackStream::resume(QString& error)
{
    if (failure_.load() != Failure::None || state() == ToneOutputState::Failed)
        stop();
    return start(error);
}

void TonePlaybackStream::sendCorkLocked(bool corked)
{
    if (!stream_ || pa_stream_get_state(stream_) != PA_STREAM_READY)
        return;
    // Not waited for: a hung server must not hold the screen.
    if (pa_operation* operation = pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr))
        pa_operation_unref(operation);
    corkSent_ = corked;
}

ToneOutputStatus TonePlaybackStream::status() const
{
    if (!wanted_)
        return {ToneOutputState::Stopped, startRefusal_, {}};
    const auto errorText = [this] { return QString::fromUtf8(pa_strerror(failureError_.load())); };
    const Failure failure = failure_.load();
    switch (failure) {
    case Failure::Refused:
        return {ToneOutputState::Failed, ToneOutputFailure::Refused, QStringLiteral("The audio server refused the tone stream: %1").arg(errorText())};
    case Failure::Ended:
        return {ToneOutputState::Failed, ToneOutputFailure::Ended, QStringLiteral("The audio server ended the tone stream: %1").arg(errorText())};
    case Failure::Moved:
    case Failure::None:
        break;
    }
    const int64_t now = monotonicNowNs();
    const QString named = deviceName_ ? deviceName_() : QString();
    if (failure == Failure::Moved) {
        // It plays elsewhere, so it is not Playing; until the source names the new output it
        // counts as opening, so that what the source then reads is what the listener is told.
        if ((named.isEmpty() || named == sinkName_) && now - movedAtNs_.load() <= kMoveSettleMs * kToneNsPerMs)
            return {ToneOutputState::Opening, ToneOutputFailure::None, {}};
        return {ToneOutputState::Failed, ToneOutputFailure::Moved, QStringLiteral("The sound output changed to another device")};
    }
    // An empty name on either side is the server's default output, whichever device that is.
    if (!named.isEmpty() && !sinkName_.isEmpty() && named != sinkName_)
        return {ToneOutputState::Failed, ToneOutputFailure::Moved,
                QStringLiteral("The sound output changed to another device (%1)").arg(named)};
    if (!ready_.load()) {
        if (!loop_->isConnectedOrConnecting())
            return {ToneOutputState::Failed, ToneOutputFailure::NoServer, QStringLiteral("No audio server answers")};
        if (now - openedAtNs_ > kOpenTimeoutMs * kToneNsPerMs)
            return {ToneOutputState::Failed, ToneOutputFailure::OpenTimedOut,
                    QStringLiteral("The audio server did not open the tone stream within %1 s").arg(kOpenTimeoutMs / 1000)};
        return {ToneOutputState::Opening, ToneOutputFailure::None, {}};
    }
    switch (progress_.verdict(now)) {
    case TonePlaybackProgress::Verdict::NoAnswer:
        return {ToneOutputState::Failed, ToneOutputFailure::Stalled,
                QStringLiteral("The audio server has not answered for %1 s").arg(TonePlaybackProgress::kNoAnswerMs / 1000)};
    case TonePlaybackProgress::Verdict::Stuck:
        return {ToneOutputState::Failed, ToneOutputFailure::Stalled,
                QStringLiteral("The audio server says it plays the tone, but its playback position stands still")};
    case TonePlaybackProgress::Verdict::HeldBack:
        return {ToneOutputState::Failed, ToneOutputFailure::Stalled,
                QStringLiteral("The audio server has not played the tone for %1 s").arg(TonePlaybackProgress::kHeldBackMs / 1000)};
    case TonePlaybackProgress::Verdict::Playing:
        break;
    }
    return {ToneOutputState::Playing, ToneOutputFailure::None, {}};
}

void TonePlaybackStream::writeCallback(pa_stream*, size_t bytes, void* userdata)
{
    static_cast<TonePlaybackStream*>(userdata)->render(bytes);
}

void TonePlaybackStream::stateCallback(pa_stream* stream, void* userdata)
{
    auto* self = static_cast<TonePlaybackStream*>(userdata);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        // The server may have given another queue length than asked for.
        if (const pa_buffer_attr* attributes = pa_stream_get_buffer_attr(stream))
            self->queueFrames_ = std::max<uint64_t>(kToneLatencyFrames, attributes->tlength / kToneFrameBytes);
        self->progress_.restart(monotonicNowNs());
        if (!self->timingTimer_) {
            pa_mainloop_api* api = pa_threaded_mainloop_get_api(self->loop_->mainloop());
            const timeval when = nextTimingQuestion();
            self->timingTimer_ = api->time_new(api, &when, &TonePlaybackStream::timingTimerCallback, self);
        }
        self->ready_.store(true);
    } else if (!PA_STREAM_IS_GOOD(state)) {
        self->failureError_.store(pa_context_errno(pa_stream_get_context(stream)));
        self->failure_.store(self->ready_.load() ? Failure::Ended : Failure::Refused);
    }
}

void TonePlaybackStream::movedCallback(pa_stream*, void* userdata)
{
    // Whether the asked-for device went away or the default output changed, the tone now plays
    // somewhere the listener did not set up for it.
    auto* self = static_cast<TonePlaybackStream*>(userdata);
    self->movedAtNs_.store(monotonicNowNs());
    self->failure_.store(Failure::Moved);
}

void TonePlaybackStream::timingTimerCallback(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* userdata)
{
    static_cast<TonePlaybackStream*>(userdata)->askTimingLocked();
    const timeval when = nextTimingQuestion();
    api->time_restart(event, &when);
}

void TonePlaybackStream::askTimingLocked()
{
    // One question at a time: an unanswered one is what tells a hung server.
    if (pa_stream_get_state(stream_) != PA_STREAM_READY || progress_.isAsking())
        return;
    if (pa_operation* operation = pa_stream_update_timing_info(stream_, &TonePlaybackStream::timingCallback, this)) {
        progress_.noteAsked(monotonicNowNs());
        pa_operation_unref(operation);
    }
}

void TonePlaybackStream::timingCallback(pa_stream* stream, int success, void* userdata)
{
    auto* self = static_cast<TonePlaybackStream*>(userdata);
    if (stream != self->stream_)
        return;
    const pa_timing_info* timing = success ? pa_stream_get_timing_info(stream) : nullptr;
    if (!timing) {
        self->progress_.noteEmptyAnswer();
        return;
    }
    self->progress_.noteAnswer(monotonicNowNs(), timing->read_index, timing->playing != 0, timing->sink_usec);
}

void TonePlaybackStream::render(size_t bytes)
{
    void* data = nullptr;
    size_t size = bytes;
    if (pa_stream_begin_write(stream_, &data, &size) < 0 || !data)
        return;
    const size_t frames = size / kToneFrameBytes;
    auto* out = static_cast<float*>(data);
    const bool silenced = silenced_.load(std::memory_order_relaxed);
    const float target = silenced ? 0.0f : 1.0f;
    const float fadeStep = 1.0f / float(kFadeFrames);
    if (!silenced)
        silentFramesAfterFade_ = 0;
    for (size_t done = 0; done < frames;) {
        const auto chunk = uint32_t(std::min<size_t>(kMaxRenderFrames, frames - done));
        std::fill(scratch_.begin(), scratch_.end(), 0.0f);
        // Once faded out, the callback's owner is not asked for more (its tone stays where it was).
        if (callback_ && !(silenced && fadeLevel_ == 0.0f))
            callback_(scratchChannels_, kChannels, chunk);
        for (uint32_t frame = 0; frame < chunk; ++frame) {
            if (fadeLevel_ != target)
                fadeLevel_ = silenced ? std::max(0.0f, fadeLevel_ - fadeStep) : std::min(1.0f, fadeLevel_ + fadeStep);
            if (silenced && fadeLevel_ == 0.0f)
                ++silentFramesAfterFade_;
            for (int channel = 0; channel < kChannels; ++channel)
                out[(done + frame) * kChannels + size_t(channel)] = scratchChannels_[channel][frame] * fadeLevel_;
        }
        done += chunk;
    }
    pa_stream_write(stream_, data, frames * kToneFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
    // The server asks for audio only while its queue holds less than queueFrames_: once that much
    // silence has followed the fade, the fade has left the queue and been played.
    if (silentFramesAfterFade_ >= queueFrames_ && !corkSent_)
        sendCorkLocked(true);
}
