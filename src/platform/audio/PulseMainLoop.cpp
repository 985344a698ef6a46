/*
 * Owns a PulseAudio threaded main loop and one context connection, and gives the rest of the audio
 * code a lock and blocking waits on it. connect() and connectAsync() both go through
 * beginConnectLocked(). The context state callback keeps state_ and lost_ current on the
 * PulseAudio thread and signals waiters. waitLocked() sleeps on the loop's condition until a
 * predicate holds or a timer set on the loop fires, and the operation and stream waits build on
 * it. Methods named …Locked expect the caller to hold a Lock.
 */
#include "platform/audio/PulseMainLoop.h"

#include <pulse/pulseaudio.h>

#include "platform/audio/AudioLog.h"

namespace {

// READY maps to Ready, the other good states (unconnected, connecting, authorizing, setting name)
// map to Connecting, and failed or terminated map to Down.
PulseMainLoop::ConnectionState stateOf(pa_context_state_t state)
{
    if (state == PA_CONTEXT_READY)
        return PulseMainLoop::ConnectionState::Ready;
    return PA_CONTEXT_IS_GOOD(state) ? PulseMainLoop::ConnectionState::Connecting : PulseMainLoop::ConnectionState::Down;
}

// A function-local static, so the hook exists before any use; it is atomic because it is read from
// any thread.
std::atomic<PulseMainLoop::StateReadHook>& stateReadHook()
{
    static std::atomic<PulseMainLoop::StateReadHook> hook{nullptr};
    return hook;
}

}  // namespace

PulseMainLoop::PulseMainLoop(const QString& clientName)
    : clientName_(clientName.toUtf8())
    , mainloop_(pa_threaded_mainloop_new())
{
    pa_threaded_mainloop_set_name(mainloop_, "pulseaudio");
    // A failed start is only logged; the object still exists.
    if (pa_threaded_mainloop_start(mainloop_) < 0)
        qCCritical(lcAudio) << "Cannot start the PulseAudio thread";
}

PulseMainLoop::~PulseMainLoop()
{
    disconnect();
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

bool PulseMainLoop::beginConnectLocked()
{
    // The old context's callback is cleared first, so its closing state cannot overwrite state_ or
    // set lost_ for the new connection.
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    state_ = ConnectionState::Connecting;
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), clientName_.constData());
    pa_context_set_state_callback(context_, &PulseMainLoop::contextStateChanged, this);
    // With PA_CONTEXT_NOAUTOSPAWN, no server is launched when none is running.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        lastError_ = QString::fromUtf8(pa_strerror(pa_context_errno(context_)));
        state_ = ConnectionState::Down;
        return false;
    }
    state_ = stateOf(pa_context_get_state(context_));
    return true;
}

bool PulseMainLoop::connectAsync()
{
    Lock lock(*this);
    return beginConnectLocked();
}

bool PulseMainLoop::isConnecting() const
{
    Lock lock(*this);
    if (!context_)
        return false;
    const pa_context_state_t state = pa_context_get_state(context_);
    return state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state);
}

PulseMainLoop::ConnectionState PulseMainLoop::connectionState() const
{
    const ConnectionState state = state_.load();
    if (const StateReadHook hook = stateReadHook().load())
        hook(*this, state);
    return state;
}

void PulseMainLoop::setStateReadHookForTesting(StateReadHook hook)
{
    stateReadHook().store(hook);
}

bool PulseMainLoop::connect(int timeoutMs)
{
    Lock lock(*this);
    if (!beginConnectLocked())
        return false;
    const auto settled = [this] {
        const pa_context_state_t state = pa_context_get_state(context_);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    };
    // pa_threaded_mainloop_wait releases the lock while sleeping, so the PulseAudio thread can
    // advance the context meanwhile.
    if (!waitLocked(settled, timeoutMs)) {
        // The context has no error of its own yet (its code reads "OK"): the server never answered.
        lastError_ = QStringLiteral("timed out after %1 s").arg(timeoutMs / 1000.0);
        // The context is kept until the next connect or disconnect.
        pa_context_disconnect(context_);
        return false;
    }
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
        const int error = pa_context_errno(context_);
        lastError_ = error != PA_OK ? QString::fromUtf8(pa_strerror(error)) : QStringLiteral("the connection failed");
        pa_context_disconnect(context_);
        return false;
    }
    lost_ = false;
    return true;
}

void PulseMainLoop::disconnect()
{
    Lock lock(*this);
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
    state_ = ConnectionState::Down;
}

bool PulseMainLoop::connectionLost() const
{
    return lost_.load();
}

void PulseMainLoop::contextStateChanged(pa_context* context, void* userdata)
{
    auto* self = static_cast<PulseMainLoop*>(userdata);
    const pa_context_state_t state = pa_context_get_state(context);
    // exchange() returns the previous state, so lost_ is set only when a Ready connection goes
    // bad, not when an attempt to connect fails.
    const bool wasReady = self->state_.exchange(stateOf(state)) == ConnectionState::Ready;
    if (wasReady && !PA_CONTEXT_IS_GOOD(state))
        self->lost_ = true;
    if (state == PA_CONTEXT_READY) {
        self->lost_ = false;
        // Runs on the PulseAudio thread with the loop's lock held.
        if (self->readyHook_)
            self->readyHook_();
    }
    // Wakes every waitLocked(), which then re-checks its predicate.
    self->signal();
}

PulseMainLoop::Lock::Lock(const PulseMainLoop& loop)
    : mainloop_(loop.mainloop_)
{
    pa_threaded_mainloop_lock(mainloop_);
}

PulseMainLoop::Lock::~Lock()
{
    pa_threaded_mainloop_unlock(mainloop_);
}

namespace {
// Lives on the waiter's stack. The timer is freed before waitLocked() returns, so the callback
// never sees a gone Deadline.
struct Deadline {
    const PulseMainLoop* loop;
    bool passed = false;
};

void deadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata)
{
    auto* deadline = static_cast<Deadline*>(userdata);
    deadline->passed = true;
    deadline->loop->signal();
}
}  // namespace

bool PulseMainLoop::waitLocked(const std::function<bool()>& done, int timeoutMs) const
{
    // Already done: no timer is made.
    if (done())
        return true;
    Deadline deadline{this};
    timeval when;
    // For example, 2000 ms gives a deadline 2,000,000 µs after now.
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(timeoutMs) * PA_USEC_PER_MSEC);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
    pa_time_event* timer = api->time_new(api, &when, &deadlinePassed, &deadline);
    // The predicate is re-checked on every wake, since signals come from any state change.
    while (!done() && !deadline.passed)
        pa_threaded_mainloop_wait(mainloop_);
    api->time_free(timer);
    // A condition reached at the same moment as the deadline still counts as success.
    return done();
}

bool PulseMainLoop::waitForOperationLocked(pa_operation* operation, int timeoutMs) const
{
    // A null operation means the request was never sent.
    if (!operation)
        return false;
    pa_operation_set_state_callback(
        operation, [](pa_operation*, void* loop) { static_cast<const PulseMainLoop*>(loop)->signal(); },
        const_cast<PulseMainLoop*>(this));
    const bool finished = waitLocked([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
                                     timeoutMs);
    // On timeout the operation is cancelled. The caller's reference is dropped either way.
    if (!finished)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return finished;
}

bool PulseMainLoop::waitForStreamReadyLocked(pa_stream* stream, int timeoutMs) const
{
    // Replaces any state callback the stream already had.
    pa_stream_set_state_callback(
        stream, [](pa_stream*, void* loop) { static_cast<const PulseMainLoop*>(loop)->signal(); },
        const_cast<PulseMainLoop*>(this));
    const auto settled = [stream] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    };
    return waitLocked(settled, timeoutMs) && pa_stream_get_state(stream) == PA_STREAM_READY;
}

void PulseMainLoop::releaseStreamLocked(pa_stream*& stream)
{
    if (!stream)
        return;
    // Every callback is cleared first, so nothing calls back into the owner after the release.
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_set_overflow_callback(stream, nullptr, nullptr);
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_event_callback(stream, nullptr, nullptr);
    pa_stream_set_moved_callback(stream, nullptr, nullptr);
    // Only a stream that has not failed or terminated is disconnected.
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
}

void PulseMainLoop::signal() const
{
    // With 0, the signalled waiters need not accept the wake-up.
    pa_threaded_mainloop_signal(mainloop_, 0);
}

void PulseMainLoop::noteInterruptionRequest(bool began)
{
    pendingInterruption_.store(began ? 1 : 0);
}

int PulseMainLoop::takeInterruptionRequest()
{
    // Hands back the last note (1 began, 0 ended) at most once; afterwards it answers -1 until the
    // next note.
    return pendingInterruption_.exchange(-1);
}
