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
    /// True while the context is ready or a connection attempt is under way, in one reading and
    /// without the loop's lock: an attempt that completes meanwhile never reads as neither (as
    /// isConnected() followed by isConnecting() can), and frequent readers never hold up the
    /// PulseAudio thread.
    bool isConnectedOrConnecting() const;
    /// Called on the PulseAudio thread, with the lock held, each time a context becomes ready.
    /// Set before connecting.
    void setReadyHook(std::function<void()> hook) { readyHook_ = std::move(hook); }
    /// Disconnects the context; streams made on it fail.
    void disconnect();

    /// True while the context is ready.
    bool isConnected() const;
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
    std::atomic<bool> ready_{false};
    std::atomic<bool> connectedOrConnecting_{false};  // the context's state is "good"
    std::atomic<bool> lost_{false};
    std::atomic<int> pendingInterruption_{-1};
    std::function<void()> readyHook_;
};
