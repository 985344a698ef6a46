#pragma once
#include <QImage>
#include <QSize>

#include <atomic>
#include <cstdint>
#include <functional>

/// The overlay bitmap laid over every camera frame: a transparent premultiplied ARGB image of a
/// fixed size (72 dpi, so overlay points are pixels), repainted through a block after composed
/// frames.
///
/// Threads: made, and given its block, on the main thread before capture starts; afterwards
/// the bitmap and the block belong to the composer's thread. repaintCount() from any thread.
class AVFrameDrawer {
public:
    /// Repaints `context` for the overlay time (ns; see AVCameraPainter); answers whether it
    /// changed the bitmap.
    using ContextUpdateBlock = std::function<bool(QImage& context, int64_t overlayTimeNs, QSize size)>;

    explicit AVFrameDrawer(QSize size);

    QSize outputImageSize() const { return context_.size(); }
    void setContextUpdateBlock(ContextUpdateBlock block) { contextUpdateBlock_ = std::move(block); }

    /// Composer thread: the bitmap as it stands.
    const QImage& outputContext() const { return context_; }
    /// Composer thread, after each composed frame: runs the repaint block.
    void frameProcessed(int64_t overlayTimeNs);
    /// Repaints that changed the bitmap so far.
    uint64_t repaintCount() const { return repaints_.load(); }

private:
    QImage context_;
    ContextUpdateBlock contextUpdateBlock_;
    std::atomic<uint64_t> repaints_{0};
};
