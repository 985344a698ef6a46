/*
 * Plays a movie file in a loop with its white outline. QMediaPlayer sends frames into the
 * VideoFrameReceiver, and paintEvent() draws the current frame fitted into the view. A separate
 * RecordPlayer plays the sound. At each end of media both the picture and the sound restart from
 * zero. The outline comes from the movie's display size, read once, and is recomputed on every
 * resize.
 */
#include "records/camera/snmVideoPreviewView.h"

#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>

#include "platform/camera/MovieStill.h"
#include "platform/media/VideoFrameReceiver.h"
#include "records/RecordPlayer.h"
#include "records/camera/OverlayPreviewBorder.h"

snmVideoPreviewView::snmVideoPreviewView(const QString& itemUrl, QWidget* parent) : QWidget(parent)
{
    frames_ = new VideoFrameReceiver(this);  // before the player: it chooses the media backend
    player_ = new QMediaPlayer(this);
    player_->setVideoSink(frames_->sink());  // and no audio output: the sound plays through sound_
    // Every shown frame repaints the view and is passed on as this view's own signal.
    connect(frames_, &VideoFrameReceiver::frameShown, this, [this] {
        update();
        emit frameShown();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            playerDidFinishPlaying();
    });
    // The display size is read only once. If it has no positive width and height, rectangle() is
    // empty and no outline is drawn.
    contentSize_ = MovieStill::read(itemUrl, 0).displaySize;
    player_->setSource(QUrl::fromLocalFile(itemUrl));
    player_->setPosition(0);
    player_->play();
    // The sound starts right after the picture, so the two begin together.
    sound_ = std::make_unique<RecordPlayer>(itemUrl);
    sound_->play();
}

snmVideoPreviewView::~snmVideoPreviewView()
{
    // Playback and sound stop and the sink is detached before the child frames_ is destroyed after
    // this body.
    sound_->stop();
    player_->pause();
    player_->setVideoSink(nullptr);
    player_->setSource(QUrl());
}

QImage snmVideoPreviewView::currentFrame() const
{
    return frames_->currentFrame();
}

void snmVideoPreviewView::playerDidFinishPlaying()
{
    // loops_ counts completed plays of the movie.
    ++loops_;
    player_->setPosition(0);
    player_->play();
    // The sound is stopped, rewound to 0 and restarted so it stays in step with the rewound
    // picture.
    sound_->stop();
    sound_->setCurrentTime(0);
    sound_->play();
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
    // The frame is drawn first so the outline lies over it.
    frames_->drawFitted(painter, rect());
    painter.setRenderHint(QPainter::Antialiasing);
    rectangle_.paint(painter);
}
