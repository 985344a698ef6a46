/*
 * Routes a media player's frames into a receiver owned by the view. The view repaints and re-emits
 * frameShown for each frame the receiver shows, and paints the latest frame fitted on black.
 */
#include "ui/VideoLayerView.h"

#include <QMediaPlayer>
#include <QPainter>

#include "platform/media/VideoFrameReceiver.h"

VideoLayerView::VideoLayerView(QWidget* parent) : QWidget(parent), frames_(new VideoFrameReceiver(this))
{
    connect(frames_, &VideoFrameReceiver::frameShown, this, [this] {
        update();
        emit frameShown();
    });
}

VideoLayerView::~VideoLayerView()
{
    // The player is held weakly, so a player already destroyed is left alone. A live one is
    // detached from the view's sink before the receiver, a child of the view, is destroyed.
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
        player_->setVideoSink(frames_->sink());
}

QVideoSink* VideoLayerView::videoSink() const
{
    return frames_->sink();
}

QImage VideoLayerView::currentFrame() const
{
    return frames_->currentFrame();
}

void VideoLayerView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    frames_->drawFitted(painter, rect());
}
