#pragma once
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>

/// Owns a PulseAudio threaded main loop: its own thread runs every callback of the contexts
/// attached to it.
///
/// Threads: construction, start() and destruction on the owner's thread; Lock and
/// waitForOperation() from any thread but the loop's own; signal() from the loop's callbacks.
class PulseThreadedMainLoop {
public:
    PulseThreadedMainLoop();
    ~PulseThreadedMainLoop();
    PulseThreadedMainLoop(const PulseThreadedMainLoop&) = delete;
    PulseThreadedMainLoop& operator=(const PulseThreadedMainLoop&) = delete;

    /// Starts the loop's thread; answers false when it could not be started.
    bool start();
    pa_mainloop_api* api() const;
    /// True on the loop's own thread (where locking would deadlock).
    bool isLoopThread() const;

    /// Holds the loop's lock for the scope; callbacks wait meanwhile.
    class Lock {
    public:
        explicit Lock(const PulseThreadedMainLoop& loop);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* loop_;
    };

    /// Wakes the threads blocked in waitForOperation().
    void signal() const;

    /// With the lock held: waits until `operation` has finished, then releases it. Answers
    /// false for a null operation or one cancelled because the context went away. Whatever
    /// completes or cancels it must call signal().
    bool waitForOperation(pa_operation* operation) const;

private:
    pa_threaded_mainloop* loop_;
};
