/*
 * Shows the frames of a QMediaPlayer. A sink owned by the view receives each frame, keeps it as an
 * image and asks for a repaint, and paintEvent letterboxes the last image on black. frameShown
 * tells listeners that a picture has actually arrived.
 */
#include "dosimeter/VideoLayerView.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/media/MediaBackend.h"

VideoLayerView::VideoLayerView(QWidget* parent) : QWidget(parent)
{
    // The backend is chosen when the first multimedia object (this sink) is made.
    MediaBackend::useFfmpegUnlessChosen();
    sink_ = new QVideoSink(this);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        // A frame that cannot be converted keeps the previous picture and does not count as shown.
        if (image.isNull())
            return;
        frame_ = image;
        update();
        emit frameShown();
    });
}

VideoLayerView::~VideoLayerView()
{
    // The player is not a child of this view, so its sink is detached here before this view's sink
    // is deleted along with the view.
    if (player_) {
        player_->pause();
        player_->setSource(QUrl());
        player_->setVideoSink(nullptr);
    }
}

void VideoLayerView::setPlayer(QMediaPlayer* player)
{
    player_ = player;
    if (player_)
        player_->setVideoSink(sink_);
}

void VideoLayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame_.isNull())
        return;
    // A 1920x1080 frame in a 390x844 view scales to about 390x219 and is centred about 312 points
    // from the top.
    const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame_);
}
