/*
 * Converts each frame a media player draws into the sink into a QImage kept as the newest picture,
 * announces it with frameShown, and paints that picture scaled and centred on request. The sink is
 * created only after the backend choice.
 */
#include "platform/media/VideoFrameReceiver.h"

#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/media/MediaBackend.h"

VideoFrameReceiver::VideoFrameReceiver(QObject* parent) : QObject(parent)
{
    MediaBackend::useFfmpegUnlessChosen();
    sink_ = new QVideoSink(this);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        // A frame that yields no image leaves the previous picture in place and emits nothing.
        if (image.isNull())
            return;
        frame_ = image;
        emit frameShown();
    });
}

void VideoFrameReceiver::drawFitted(QPainter& painter, const QRect& bounds) const
{
    if (frame_.isNull())
        return;
    const QSize fitted = frame_.size().scaled(bounds.size(), Qt::KeepAspectRatio);
    // Example: bounds 200×100 at (0,0) and a 400×400 frame give fitted 100×100 and target (50,0).
    const QRect target(QPoint(bounds.x() + (bounds.width() - fitted.width()) / 2, bounds.y() + (bounds.height() - fitted.height()) / 2),
                       fitted);
    // Save and restore keep the smoothing hint from leaking into the caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame_);
    painter.restore();
}
