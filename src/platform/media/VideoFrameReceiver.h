#pragma once
#include <QImage>
#include <QObject>

class QPainter;
class QRect;
class QVideoSink;

/// Takes a media player's pictures as images, so a plain widget can paint them on any platform
/// (offscreen too) and tests can read them: owns the video sink the player draws into and keeps
/// the newest picture. Main thread only.
class VideoFrameReceiver : public QObject {
    Q_OBJECT
public:
    /// Chooses the media backend first (it is fixed when the first multimedia object is made).
    explicit VideoFrameReceiver(QObject* parent = nullptr);

    /// The sink to hand to the player.
    QVideoSink* sink() const { return sink_; }
    /// The newest picture; null before the first.
    QImage currentFrame() const { return frame_; }
    /// Paints the newest picture aspect-fit and centred in `bounds` (nothing before the first).
    void drawFitted(QPainter& painter, const QRect& bounds) const;

signals:
    /// A frame with a picture arrived.
    void frameShown();

private:
    QVideoSink* sink_;
    QImage frame_;
};
