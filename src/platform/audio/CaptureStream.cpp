#include "platform/audio/CaptureStream.h"

#include <pulse/pulseaudio.h>

#include <cstring>

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/PulseMainLoop.h"

namespace {
constexpr int kConnectTimeoutMs = 3000;
}  // namespace

CaptureStream::CaptureStream(const QString& name, Format format, Receiver receiver)
    : name_(name.toUtf8())
    , format_(format)
    , receiver_(std::move(receiver))
{
}

CaptureStream::~CaptureStream()
{
    stop();
}

bool CaptureStream::start()
{
    stop();
    AudioSession& session = AudioSession::sharedInstance();
    if (session.recordPermission() != AudioSession::RecordPermission::Granted) {
        qCWarning(lcAudio) << "Record permission is not granted: the microphone stays closed";
        return false;
    }
    if (!session.isServerAvailable()) {
        qCWarning(lcAudio) << "No audio server answers: capture cannot start";
        return false;
    }
    loop_ = &session.pulse();
    PulseMainLoop::Lock lock(*loop_);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, uint32_t(AudioSession::kSampleRate), uint8_t(format_.channels)};
    stream_ = pa_stream_new(loop_->context(), name_.constData(), &spec, nullptr);
    if (!stream_) {
        qCWarning(lcAudio) << "The audio server refused the capture stream:" << pa_strerror(pa_context_errno(loop_->context()));
        return false;
    }
    pa_stream_set_read_callback(stream_, &CaptureStream::readCallback, this);
    pa_stream_set_overflow_callback(stream_, &CaptureStream::overflowCallback, this);
    pa_stream_set_event_callback(stream_, &CaptureStream::eventCallback, this);

    pa_buffer_attr attributes;
    std::memset(&attributes, 0xff, sizeof attributes);  // server defaults for all but the fragment
    attributes.fragsize = format_.fragmentFrames * format_.channels * sizeof(float);
    const QByteArray source = session.preferredInput().toUtf8();
    delivered_ = 0;
    const int connected = pa_stream_connect_record(stream_, source.isEmpty() ? nullptr : source.constData(), &attributes,
                                                   PA_STREAM_ADJUST_LATENCY);
    if (connected < 0 || !loop_->waitForStreamReadyLocked(stream_, kConnectTimeoutMs)) {
        qCWarning(lcAudio).noquote() << "The audio server refused the capture stream from"
                                     << (source.isEmpty() ? QStringLiteral("the default source") : QString::fromUtf8(source)) + ":"
                                     << pa_strerror(pa_context_errno(loop_->context()));
        PulseMainLoop::releaseStreamLocked(stream_);
        return false;
    }
    failed_.store(false, std::memory_order_relaxed);
    source_ = source;
    pa_stream_set_state_callback(stream_, &CaptureStream::stateCallback, this);
    pa_stream_set_moved_callback(stream_, &CaptureStream::movedCallback, this);
    return true;
}

void CaptureStream::stop()
{
    if (!stream_)
        return;
    PulseMainLoop::Lock lock(*loop_);
    PulseMainLoop::releaseStreamLocked(stream_);
}


void CaptureStream::logAudioThreadEvents()
{
    const uint32_t overflows = overflows_.load(std::memory_order_relaxed);
    const uint32_t holes = holes_.load(std::memory_order_relaxed);
    if (overflows != loggedOverflows_)
        qCWarning(lcAudio) << "Capture" << name_ << "was read too late" << overflows - loggedOverflows_
                           << "times: the server dropped audio";
    if (holes != loggedHoles_)
        qCWarning(lcAudio) << "Capture" << name_ << "had" << holes - loggedHoles_ << "holes in its audio";
    loggedOverflows_ = overflows;
    loggedHoles_ = holes;
}

void CaptureStream::readCallback(pa_stream*, size_t, void* userdata)
{
    static_cast<CaptureStream*>(userdata)->deliverAvailable();
}

void CaptureStream::deliverAvailable()
{
    const size_t frameBytes = format_.channels * sizeof(float);
    while (pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0)
            return;
        if (data) {
            const uint32_t frames = uint32_t(bytes / frameBytes);
            const AudioSlice chunk{static_cast<const float*>(data), frames, format_.channels,
                                   delivered_.load(std::memory_order_relaxed), firstFrameHostTimeNs(monotonicNowNs(), frames)};
            forEachSlice(chunk, format_.maxSliceFrames, receiver_);
            delivered_.fetch_add(chunk.frameCount, std::memory_order_relaxed);
        } else {
            holes_.fetch_add(1, std::memory_order_relaxed);
        }
        pa_stream_drop(stream_);
    }
}

void CaptureStream::stateCallback(pa_stream* stream, void* userdata)
{
    // The server ends a stream whose source went away (or the whole connection failed).
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        static_cast<CaptureStream*>(userdata)->failed_.store(true, std::memory_order_relaxed);
}

void CaptureStream::movedCallback(pa_stream* stream, void* userdata)
{
    // When its source goes away the server may move the stream to another one: that is not the
    // input asked for, so the stream counts as ended. (A move to the asked-for source is not.)
    auto* self = static_cast<CaptureStream*>(userdata);
    const char* device = pa_stream_get_device_name(stream);
    if (!self->source_.isEmpty() && (!device || self->source_ != device))
        self->failed_.store(true, std::memory_order_relaxed);
}

void CaptureStream::overflowCallback(pa_stream*, void* userdata)
{
    static_cast<CaptureStream*>(userdata)->overflows_.fetch_add(1, std::memory_order_relaxed);
}

void CaptureStream::eventCallback(pa_stream*, const char* name, pa_proplist*, void* userdata)
{
    auto* self = static_cast<CaptureStream*>(userdata);
    if (std::strcmp(name, PA_STREAM_EVENT_REQUEST_CORK) == 0)
        self->loop_->noteInterruptionRequest(true);
    else if (std::strcmp(name, PA_STREAM_EVENT_REQUEST_UNCORK) == 0)
        self->loop_->noteInterruptionRequest(false);
}
