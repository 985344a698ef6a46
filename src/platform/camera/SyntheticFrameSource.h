#pragma once
#include <QSize>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/camera/CameraFrameSource.h"

/// A camera stand-in (portrait 720 × 1280 by default, as a phone camera held upright) that draws a numbered test pattern (colour bars, a moving marker and the
/// frame number in large digits) at a steady rate on a thread of its own, stamped with the
/// monotonic clock. For tests and for showing the camera screen where no camera exists.
/// Threads: as CameraFrameSource; frameNumber() from any thread.
class SyntheticFrameSource : public CameraFrameSource {
public:
    explicit SyntheticFrameSource(QSize size = QSize(720, 1280), int framesPerSecond = 30);
    ~SyntheticFrameSource() override;

    bool start(FrameHandler handler) override;
    void stop() override;
    QString description() const override { return QStringLiteral("synthetic test pattern"); }

    /// Frames handed out so far.
    uint64_t frameNumber() const { return frames_.load(); }
    /// The test pattern of frame `number`.
    static QImage pattern(QSize size, uint64_t number);

private:
    void run(FrameHandler handler);

    QSize size_;
    int framesPerSecond_;
    std::thread thread_;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> frames_{0};
};
