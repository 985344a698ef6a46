/*
 * Composes camera frames with an overlay on one worker thread. submit() keeps just the newest
 * waiting frame; run() takes it, scales it over the output, keeps a bare copy if asked, draws the
 * overlay bitmap and passes both to the handler. stop() ends and joins the worker.
 */
#include "records/camera/FrameComposer.h"

#include <QPainter>

#include "records/camera/AVFrameDrawer.h"

FrameComposer::FrameComposer(QSize outputSize) : outputSize_(outputSize) {}

FrameComposer::~FrameComposer()
{
    stop();
}

void FrameComposer::start(AVFrameDrawer* overlay, bool keepBareFrames, ComposedHandler handler)
{
    // Restarting first joins any earlier worker, so two threads never read these members at once.
    stop();
    overlay_ = overlay;
    keepBareFrames_ = keepBareFrames;
    handler_ = std::move(handler);
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        pending_.reset();
    }
    worker_ = std::thread([this] { run(); });
}

void FrameComposer::stop()
{
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        pending_.reset();
    }
    wake_.notify_one();
    // Calling stop() from the handler would make the worker join itself, so it must come from
    // another thread.
    if (worker_.joinable())
        worker_.join();
}

void FrameComposer::submit(const QImage& cameraFrame, int64_t timeNs)
{
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        if (pending_)
            replaced_.fetch_add(1);
        pending_ = Pending{cameraFrame, timeNs};
    }
    wake_.notify_one();
}

void FrameComposer::run()
{
    for (;;) {
        Pending next;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return pending_ || !running_; });
            if (!running_)
                return;
            next = std::move(*pending_);
            pending_.reset();
        }
        // Composing happens outside the lock, so submit() does not wait on a frame being drawn.
        QImage composed = fill(next.frame);
        const QImage bare = keepBareFrames_ ? composed.copy() : QImage();
        if (overlay_) {
            QPainter painter(&composed);
            painter.drawImage(QPoint(0, 0), overlay_->outputContext());
        }
        composed_.fetch_add(1);
        handler_(composed, bare, next.timeNs);
    }
}

QImage FrameComposer::fill(const QImage& frame) const
{
    QImage out(outputSize_, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    if (frame.isNull())
        return out;
    // A 1920 × 1080 frame for 720 × 1280 becomes 2275 × 1280 at x = −777, with its sides cut off.
    const QSize scaled = frame.size().scaled(outputSize_, Qt::KeepAspectRatioByExpanding);
    const QRect target(QPoint((outputSize_.width() - scaled.width()) / 2, (outputSize_.height() - scaled.height()) / 2), scaled);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
    return out;
}
