#pragma once
#include <QImage>
#include <QSize>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class AVFrameDrawer;

/// Lays the overlay over camera frames on one worker thread: each frame is scaled to fill the
/// output (portrait 720 × 1280; centred, the overflow cut off) and the overlay bitmap is drawn
/// over it (source over). When the worker is busy, a newer frame replaces the waiting one (the
/// replaced one is counted), so a slow machine drops frames instead of falling behind.
///
/// Threads: start(), stop() and the destructor on the owning thread; submit() from any thread
/// (the camera's); the handler runs on the worker thread.
class FrameComposer {
public:
    /// The composed picture, the bare camera picture at the output size (only when asked for;
    /// null otherwise) and the frame's time stamp (ns).
    using ComposedHandler = std::function<void(const QImage& composed, const QImage& bare, int64_t timeNs)>;

    explicit FrameComposer(QSize outputSize);
    ~FrameComposer();

    /// `overlay` (may be null) must outlive stop(). The worker reads it and runs its repaint.
    void start(AVFrameDrawer* overlay, bool keepBareFrames, ComposedHandler handler);
    /// Waits for the frame being composed and ends the worker; later frames are ignored.
    void stop();
    void submit(const QImage& cameraFrame, int64_t timeNs);

    uint64_t composedFrames() const { return composed_.load(); }
    uint64_t replacedFrames() const { return replaced_.load(); }

private:
    struct Pending {
        QImage frame;
        int64_t timeNs;
    };
    void run();
    QImage fill(const QImage& frame) const;

    QSize outputSize_;
    AVFrameDrawer* overlay_ = nullptr;
    bool keepBareFrames_ = false;
    ComposedHandler handler_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Pending> pending_;
    bool running_ = false;
    std::atomic<uint64_t> composed_{0};
    std::atomic<uint64_t> replaced_{0};
};
