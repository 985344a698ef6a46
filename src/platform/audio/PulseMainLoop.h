#pragma once
#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

struct pa_context;
struct pa_operation;
struct pa_stream;
struct pa_threaded_mainloop;

// One connection to the PulseAudio server, served by its own thread ("the PulseAudio thread"):
// a threaded main loop and one context on it. Every stream callback of the audio layer runs on
// that thread with the loop's lock held, so a main-thread change made under Lock never overlaps
// a callback: that is how the audio layer swaps buffers and receivers without the audio thread
// ever taking a lock itself.
//
// The server is the one PULSE_SERVER names, else the user's default; it is never autospawned.
// When the server goes away the context fails; connect() makes a new context on the same loop
// (streams of the old context keep it alive until they are released).
//
// Threads: construct, connect(), disconnect() and destroy on the main thread (or a test's
// thread); Lock and the wait helpers on any thread but the PulseAudio thread; the state
// accessors on any thread; the note*/signal functions from callbacks on the PulseAudio thread.
class PulseMainLoop {
public:
    explicit PulseMainLoop(const QString& clientName);
    ~PulseMainLoop();

    /// The name the server shows for this connection's client and its streams
    /// ("application.name").
    QString clientName() const { return QString::fromUtf8(clientName_); }

    PulseMainLoop(const PulseMainLoop&) = delete;
    PulseMainLoop& operator=(const PulseMainLoop&) = delete;

    /// Connects a new context (dropping the current one) and waits up to `timeoutMs` for it to be
    /// ready. Answers true when connected; a refused or timed-out attempt answers false and
    /// leaves the reason in lastError() (the caller decides whether to log it).
    bool connect(int timeoutMs = 3000);
    QString lastError() const { return lastError_; }
    /// Starts connecting a new context (dropping the current one) without waiting: isConnected()
    /// turns true once the server answers, and the ready hook runs then. Answers false (reason in
    /// lastError()) when the attempt failed at once.
    bool connectAsync();
    /// True while a connection attempt is under way (neither ready nor failed yet).
    bool isConnecting() const;

    /// What the connection is: ready, an attempt under way, or neither (never connected, failed,
    /// lost or disconnected).
    enum class ConnectionState { Down, Connecting, Ready };
    /// The connection's state in one reading, without the loop's lock. A caller that tells ready
    /// from connecting from neither classifies this one value: an attempt that completes between
    /// two readings (isConnected() and then isConnecting()) reads as neither, and a watcher would
    /// take the server for gone and replace the connection that had just come up. Frequent
    /// readers never hold up the PulseAudio thread.
    ConnectionState connectionState() const;
    /// True while the context is ready or a connection attempt is under way (one reading).
    bool isConnectedOrConnecting() const { return connectionState() != ConnectionState::Down; }
    /// Called on the PulseAudio thread, with the lock held, each time a context becomes ready.
    /// Set before connecting.
    void setReadyHook(std::function<void()> hook) { readyHook_ = std::move(hook); }
    /// Disconnects the context; streams made on it fail.
    void disconnect();

    /// True while the context is ready (one reading).
    bool isConnected() const { return connectionState() == ConnectionState::Ready; }
    /// True when the context was ready and then failed or ended (the server went away), until
    /// the next successful connect().
    bool connectionLost() const;

    pa_threaded_mainloop* mainloop() const { return mainloop_; }
    /// The current context, or null before the first connect(). Use under Lock.
    pa_context* context() const { return context_; }

    /// Holds the loop's lock for its lifetime (never on the PulseAudio thread).
    class Lock {
    public:
        explicit Lock(const PulseMainLoop& loop);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        pa_threaded_mainloop* mainloop_;
    };

    /// Under Lock: releases the lock while waiting until `done` answers true or `timeoutMs`
    /// passes (callbacks call signal() when something changed). Answers done().
    bool waitLocked(const std::function<bool()>& done, int timeoutMs) const;
    /// Under Lock: waits for `operation` to finish and releases it. Answers false (and cancels
    /// the operation) when it did not finish within `timeoutMs`; a null operation answers false.
    bool waitForOperationLocked(pa_operation* operation, int timeoutMs) const;

    /// Under Lock, right after connecting `stream`: waits until it is ready or has failed
    /// (its state callback is taken for that). Answers true when ready.
    bool waitForStreamReadyLocked(pa_stream* stream, int timeoutMs) const;

    /// Under Lock: silences every callback of `stream`, disconnects it (when its connection
    /// still stands), releases it and sets it to null. No callback of it runs afterwards.
    static void releaseStreamLocked(pa_stream*& stream);

    /// Test seam: `hook` runs right after every reading of connectionState(), with the loop and
    /// the state read, on the reading thread; null removes it.
    using StateReadHook = void (*)(const PulseMainLoop& loop, ConnectionState read);
    static void setStateReadHookForTesting(StateReadHook hook);

    /// PulseAudio thread: wakes every waitLocked() caller.
    void signal() const;

    /// PulseAudio thread: a stream was asked by the server to pause (true) or resume (false).
    /// The audio session turns the latest request into an interruption notification.
    void noteInterruptionRequest(bool began);
    /// Any thread: takes the pending interruption request: +1 began, 0 ended, -1 none.
    int takeInterruptionRequest();

private:
    static void contextStateChanged(pa_context* context, void* userdata);
    bool beginConnectLocked();

    const QByteArray clientName_;
    QString lastError_;
    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    std::atomic<ConnectionState> state_{ConnectionState::Down};
    std::atomic<bool> lost_{false};
    std::atomic<int> pendingInterruption_{-1};
    std::function<void()> readyHook_;
};
