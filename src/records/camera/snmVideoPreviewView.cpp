#include "records/camera/snmVideoPreviewView.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/camera/MovieStill.h"
#include "platform/media/MediaBackend.h"
#include "records/camera/OverlayPreviewBorder.h"

snmVideoPreviewView::snmVideoPreviewView(const QString& itemUrl, QWidget* parent) : QWidget(parent)
{
    MediaBackend::useFfmpegUnlessChosen();
    player_ = new QMediaPlayer(this);
    audioOutput_ = new QAudioOutput(this);
    audioOutput_->setVolume(1.0);
    player_->setAudioOutput(audioOutput_);
    sink_ = new QVideoSink(this);
    player_->setVideoSink(sink_);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        if (image.isNull())
            return;
        frame_ = image;
        update();
        emit frameShown();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            playerDidFinishPlaying();
    });
    contentSize_ = MovieStill::read(itemUrl, 0).displaySize;
    player_->setSource(QUrl::fromLocalFile(itemUrl));
    player_->setPosition(0);
    player_->play();
}

snmVideoPreviewView::~snmVideoPreviewView()
{
    player_->pause();
    player_->setVideoSink(nullptr);
    player_->setSource(QUrl());
}

void snmVideoPreviewView::playerDidFinishPlaying()
{
    ++loops_;
    player_->setPosition(0);
    player_->play();
}

void snmVideoPreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    addRectangleView();
}

void snmVideoPreviewView::addRectangleView()
{
    rectangle_ = OverlayPreviewBorder::layer(size(), contentSize_);
    update();
}

void snmVideoPreviewView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!frame_.isNull()) {
        const QSize fitted = frame_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame_);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    rectangle_.paint(painter);
}
