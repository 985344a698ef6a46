/*
 * Owns a pa_threaded_mainloop from construction to destruction and wraps its start, lock, signal
 * and wait calls; Lock holds the loop's lock for its scope.
 */
#include "platform/audio/routes/PulseThreadedMainLoop.h"

PulseThreadedMainLoop::PulseThreadedMainLoop() : loop_(pa_threaded_mainloop_new()) {}

PulseThreadedMainLoop::~PulseThreadedMainLoop()
{
    // Stopping before freeing ends the loop thread first.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseThreadedMainLoop::start()
{
    return pa_threaded_mainloop_start(loop_) == 0;
}

pa_mainloop_api* PulseThreadedMainLoop::api() const
{
    return pa_threaded_mainloop_get_api(loop_);
}

bool PulseThreadedMainLoop::isLoopThread() const
{
    return pa_threaded_mainloop_in_thread(loop_);
}

PulseThreadedMainLoop::Lock::Lock(const PulseThreadedMainLoop& loop) : loop_(loop.loop_)
{
    pa_threaded_mainloop_lock(loop_);
}

PulseThreadedMainLoop::Lock::~Lock()
{
    pa_threaded_mainloop_unlock(loop_);
}

void PulseThreadedMainLoop::signal() const
{
    pa_threaded_mainloop_signal(loop_, 0);
}

bool PulseThreadedMainLoop::waitForOperation(pa_operation* operation) const
{
    // A null operation was never sent, so there is nothing to wait for.
    if (!operation)
        return false;
    // Caller holds the lock; each wait releases it until a callback signals the loop.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(loop_);
    // A cancelled operation, such as one on a lost connection, yields false.
    const bool done = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return done;
}
