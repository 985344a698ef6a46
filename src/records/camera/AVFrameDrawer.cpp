/*
 * Sets up a transparent overlay bitmap at overlay resolution, then after each composed frame runs
 * the repaint block and counts repaints that changed it.
 */
#include "records/camera/AVFrameDrawer.h"

#include "records/camera/OverlayCanvas.h"

AVFrameDrawer::AVFrameDrawer(QSize size) : context_(size, QImage::Format_ARGB32_Premultiplied)
{
    OverlayCanvas::useOverlayResolution(context_);
    context_.fill(Qt::transparent);
}

void AVFrameDrawer::frameProcessed(int64_t overlayTimeNs)
{
    if (contextUpdateBlock_ && contextUpdateBlock_(context_, overlayTimeNs, context_.size()))
        repaints_.fetch_add(1);
}
