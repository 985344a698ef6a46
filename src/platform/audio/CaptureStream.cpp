/*
 * Implements CaptureStream on the audio session's PulseAudio threaded loop. start() creates a
 * record stream and connects it, registering callbacks that run on the PulseAudio thread.
 * deliverAvailable() peeks each chunk the server holds, stamps it with the frames delivered so
 * far, the host time, the fragment and the capture time, and hands it to the receiver in slices.
 * The callbacks mostly record into atomics, which logAudioThreadEvents() on the main thread
 * compares with the counts it last logged. The fragment follows the application's state and is
 * sent as new buffer attributes; the pending request is kept so that stop() can cancel its answer.
 */
#include "platform/audio/CaptureStream.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstring>

#include "platform/application/Application.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/PulseMainLoop.h"

namespace {
QString captureSourceDescription(const QByteArray& source)
{
    return source.isEmpty() ? QStringLiteral("the default source") : QString::fromUtf8(source);
}

// The background state selects the larger fragment; every other state uses the normal one.
uint32_t fragmentForApplicationState(const CaptureStream::Format& format)
{
    return Application::shared().applicationState() == ApplicationState::Background ? format.backgroundFragmentFrames
                                                                                   : format.fragmentFrames;
}
}  // namespace

CaptureStream::CaptureStream(const QString& name, Format format, Receiver receiver)
    : name_(name.toUtf8())
    , format_(format)
    , receiver_(std::move(receiver))
    , fragmentFrames_(fragmentForApplicationState(format_))
{
    // The lambda captures this, so the destructor disconnects it before anything else.
    applicationStateConnection_ = QObject::connect(&Application::shared(), &Application::applicationStateChanged,
                                                   [this] { followApplicationState(); });
}

CaptureStream::~CaptureStream()
{
    QObject::disconnect(applicationStateConnection_);
    stop();
}

void CaptureStream::followApplicationState()
{
    const uint32_t wanted = fragmentForApplicationState(format_);
    // exchange() stores the wanted fragment and returns the old one. When it is unchanged, or no
    // stream exists, nothing is sent; the stored value is used by the next start().
    if (wanted == fragmentFrames_.exchange(wanted, std::memory_order_relaxed) || !stream_)
        return;
    // The stream and fragmentOperation_ are shared with the PulseAudio thread, so the loop's lock
    // is taken.
    PulseMainLoop::Lock lock(*loop_);
    if (ready_.load(std::memory_order_relaxed))
        sendFragmentLocked();
    // A stream still opening is sent the fragment when it turns ready.
}

pa_buffer_attr CaptureStream::attributesForCurrentFragmentLocked()
{
    pa_buffer_attr attributes;
    // Filling with 0xff makes each 32-bit field (uint32_t)-1, which PulseAudio reads as "server
    // default".
    std::memset(&attributes, 0xff, sizeof attributes);  // server defaults for all but the fragment
    // Noted so that stateCallback can tell whether the fragment changed while the stream was
    // opening.
    connectedFragmentFrames_ = fragmentFrames();
    // fragsize is in bytes: 1024 frames × 1 channel × 4 bytes = 4096.
    attributes.fragsize = connectedFragmentFrames_ * format_.channels * sizeof(float);
    return attributes;
}

void CaptureStream::sendFragmentLocked()
{
    const pa_buffer_attr attributes = attributesForCurrentFragmentLocked();
    // Only the newest request's answer is wanted; an older one still running is cancelled.
    dropFragmentOperationLocked();
    fragmentOperation_ = pa_stream_set_buffer_attr(stream_, &attributes, &CaptureStream::fragmentSentCallback, this);
}

void CaptureStream::dropFragmentOperationLocked()
{
    // The server's answer must not reach a stream object that has stopped (it may be gone).
    if (!fragmentOperation_)
        return;
    if (pa_operation_get_state(fragmentOperation_) == PA_OPERATION_RUNNING)
        pa_operation_cancel(fragmentOperation_);
    pa_operation_unref(fragmentOperation_);
    fragmentOperation_ = nullptr;
}

bool CaptureStream::start()
{
    // Each start() builds a fresh stream; a running one is closed first.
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
    // Resets the per-stream state so a previous stream's failure, counts or logging do not carry
    // over.
    ready_.store(false, std::memory_order_relaxed);
    failed_.store(false, std::memory_order_relaxed);
    failureError_.store(0, std::memory_order_relaxed);
    loggedFailure_ = false;
    delivered_ = 0;
    source_ = session.preferredInput().toUtf8();
    pa_stream_set_read_callback(stream_, &CaptureStream::readCallback, this);
    pa_stream_set_overflow_callback(stream_, &CaptureStream::overflowCallback, this);
    pa_stream_set_event_callback(stream_, &CaptureStream::eventCallback, this);
    pa_stream_set_state_callback(stream_, &CaptureStream::stateCallback, this);
    pa_stream_set_moved_callback(stream_, &CaptureStream::movedCallback, this);

    const pa_buffer_attr attributes = attributesForCurrentFragmentLocked();
    // Timing kept up to date by the server and interpolated between its answers: each delivery
    // learns how long ago its audio was captured (captureAgeOfReadableNs) without a round trip.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    // An empty source passes nullptr, letting the server choose its default source.
    if (pa_stream_connect_record(stream_, source_.isEmpty() ? nullptr : source_.constData(), &attributes, flags) < 0) {
        qCWarning(lcAudio).noquote() << "The audio server refused the capture stream from" << captureSourceDescription(source_) + ":"
                                     << pa_strerror(pa_context_errno(loop_->context()));
        PulseMainLoop::releaseStreamLocked(stream_);
        return false;
    }
    return true;
}

void CaptureStream::stop()
{
    if (!stream_)
        return;
    PulseMainLoop::Lock lock(*loop_);
    // Cancels the pending fragment request before releasing the stream, so fragmentSentCallback
    // cannot run on this object afterwards.
    dropFragmentOperationLocked();
    PulseMainLoop::releaseStreamLocked(stream_);
}


void CaptureStream::logAudioThreadEvents()
{
    // A stream's failure is logged once; start() clears loggedFailure_.
    if (hasFailed() && !loggedFailure_) {
        const char* reason = pa_strerror(failureError_.load(std::memory_order_relaxed));
        // A stream that turned ready before failing was ended by the server; otherwise the server
        // refused it.
        if (ready_.load(std::memory_order_relaxed))
            qCWarning(lcAudio).noquote() << "The audio server ended capture" << QString::fromUtf8(name_) + ":" << reason;
        else
            qCWarning(lcAudio).noquote() << "The audio server refused the capture stream from" << captureSourceDescription(source_) + ":"
                                         << reason;
        loggedFailure_ = true;
    }
    const uint32_t overflows = overflows_.load(std::memory_order_relaxed);
    const uint32_t holes = holes_.load(std::memory_order_relaxed);
    // Unsigned differences stay correct even after the counters wrap around.
    if (overflows != loggedOverflows_)
        qCWarning(lcAudio) << "Capture" << name_ << "was read too late" << overflows - loggedOverflows_
                           << "times: the server dropped audio";
    if (holes != loggedHoles_)
        qCWarning(lcAudio) << "Capture" << name_ << "had" << holes - loggedHoles_ << "holes in its audio";
    const uint32_t answers = fragmentAnswers_.load(std::memory_order_relaxed);
    if (answers != loggedFragmentAnswers_) {
        // A granted fragment of 0 marks a refusal.
        if (const uint32_t granted = grantedFragmentFrames_.load(std::memory_order_relaxed))
            qCInfo(lcAudio) << "Capture" << name_ << "is delivered in fragments of" << granted << "frames";
        else
            qCWarning(lcAudio) << "The audio server did not change the fragment of capture" << name_;
        loggedFragmentAnswers_ = answers;
    }
    // Remembers the counts just reported so that the next call logs only what is new.
    loggedOverflows_ = overflows;
    loggedHoles_ = holes;
}

void CaptureStream::readCallback(pa_stream*, size_t, void* userdata)
{
    static_cast<CaptureStream*>(userdata)->deliverAvailable();
}

int64_t CaptureStream::captureAgeOfReadableNs() const
{
    pa_usec_t latency = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream_, &latency, &negative) != 0)
        return 0;
    // A monitor of an output answers a negative latency (its audio is "captured" before it is
    // played); what waits to be read was captured at least its own length ago in any case.
    const size_t frameBytes = format_.channels * sizeof(float);
    // Converts readable bytes to frames, then to ns. Mono float: 4096 bytes are 1024 frames, about
    // 23.2 ms if kAudioSliceSampleRate is 44100.
    const int64_t readableNs = int64_t(pa_stream_readable_size(stream_) / frameBytes) * 1000000000 / kAudioSliceSampleRate;
    // The latency is in µs, so it is multiplied by 1000 for ns. A negative latency counts as 0,
    // and the result is never less than the length of what waits.
    return std::max(negative ? int64_t(0) : int64_t(latency) * 1000, readableNs);
}

void CaptureStream::deliverAvailable()
{
    const size_t frameBytes = format_.channels * sizeof(float);
    const int64_t captureAgeNs = captureAgeOfReadableNs();
    // Capture time of the next frame read in this call; 0 while the server cannot tell.
    int64_t nextCaptureNs = captureAgeNs > 0 ? monotonicNowNs() - captureAgeNs : 0;
    while (pa_stream_readable_size(stream_) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        // A failed or empty peek ends this delivery; the next read callback tries again.
        if (pa_stream_peek(stream_, &data, &bytes) < 0 || bytes == 0)
            return;
        const uint32_t frames = uint32_t(bytes / frameBytes);
        // A null pointer with a nonzero size is a hole in the stream: it is counted, never
        // delivered, and still dropped.
        if (data) {
            const AudioSlice chunk{static_cast<const float*>(data), frames, format_.channels,
                                   delivered_.load(std::memory_order_relaxed), firstFrameHostTimeNs(monotonicNowNs(), frames),
                                   fragmentFrames(), nextCaptureNs};
            // The chunk is cut into slices of at most maxSliceFrames frames, each passed to the
            // receiver.
            forEachSlice(chunk, format_.maxSliceFrames, receiver_);
            // Advanced after the receiver runs, so the next chunk's start position follows this
            // one.
            delivered_.fetch_add(chunk.frameCount, std::memory_order_relaxed);
        } else {
            holes_.fetch_add(1, std::memory_order_relaxed);
        }
        if (nextCaptureNs != 0)  // a hole took its time too
            nextCaptureNs += int64_t(frames) * 1000000000 / kAudioSliceSampleRate;
        // Releases the peeked fragment; without it the next peek would return the same data.
        pa_stream_drop(stream_);
    }
}

void CaptureStream::stateCallback(pa_stream* stream, void* userdata)
{
    // The server refuses a stream (an unknown source) or ends one whose source went away (or
    // the whole connection failed).
    auto* self = static_cast<CaptureStream*>(userdata);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY) {
        self->ready_.store(true, std::memory_order_relaxed);
        // followApplicationState() does not send while the stream is opening, so a fragment that
        // changed in the meantime is sent here.
        if (self->connectedFragmentFrames_ != self->fragmentFrames())
            self->sendFragmentLocked();  // the application changed state while the stream opened
    } else if (!PA_STREAM_IS_GOOD(state)) {
        // PA_STREAM_IS_GOOD is false for failed and terminated streams; the context's error code
        // is kept for the log.
        self->failureError_.store(pa_context_errno(pa_stream_get_context(stream)), std::memory_order_relaxed);
        self->failed_.store(true, std::memory_order_relaxed);
    }
}

void CaptureStream::movedCallback(pa_stream* stream, void* userdata)
{
    // When its source goes away the server may move the stream to another one: that is not the
    // input asked for, so the stream counts as ended. (A move to the asked-for source is not.)
    auto* self = static_cast<CaptureStream*>(userdata);
    const char* device = pa_stream_get_device_name(stream);
    // When the default source was asked for, any move is accepted; otherwise a move to another
    // device, or to an unnamed one, ends the stream.
    if (!self->source_.isEmpty() && (!device || self->source_ != device))
        self->failed_.store(true, std::memory_order_relaxed);
}

void CaptureStream::fragmentSentCallback(pa_stream* stream, int success, void* userdata)
{
    // On success, reads back what the server actually granted, which may differ from what was
    // asked; 0 records a refusal.
    const pa_buffer_attr* granted = success ? pa_stream_get_buffer_attr(stream) : nullptr;
    auto* self = static_cast<CaptureStream*>(userdata);
    // Converts the granted byte size to frames.
    self->grantedFragmentFrames_.store(granted ? uint32_t(granted->fragsize / (self->format_.channels * sizeof(float))) : 0,
                                       std::memory_order_relaxed);
    self->fragmentAnswers_.fetch_add(1, std::memory_order_relaxed);
}

void CaptureStream::overflowCallback(pa_stream*, void* userdata)
{
    static_cast<CaptureStream*>(userdata)->overflows_.fetch_add(1, std::memory_order_relaxed);
}

void CaptureStream::eventCallback(pa_stream*, const char* name, pa_proplist*, void* userdata)
{
    auto* self = static_cast<CaptureStream*>(userdata);
    // The server's cork and uncork requests are passed to the loop as the start and end of an
    // interruption.
    if (std::strcmp(name, PA_STREAM_EVENT_REQUEST_CORK) == 0)
        self->loop_->noteInterruptionRequest(true);
    else if (std::strcmp(name, PA_STREAM_EVENT_REQUEST_UNCORK) == 0)
        self->loop_->noteInterruptionRequest(false);
}
