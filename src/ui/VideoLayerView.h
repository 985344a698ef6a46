#pragma once
#include <QImage>
#include <QMediaPlayer>
#include <QPointer>
#include <QWidget>

class QVideoSink;
class VideoFrameReceiver;

/// Shows the frames of a media player, scaled to fit and centred on black. Frames come through
/// a video sink and are painted by the view itself, so it draws on any platform (offscreen
/// too) and can be grabbed. Setting a player hands it the view's sink; destroying the view
/// pauses the player and drops its source. Main thread only.
class VideoLayerView : public QWidget {
    Q_OBJECT
public:
    explicit VideoLayerView(QWidget* parent = nullptr);
    ~VideoLayerView() override;

    QMediaPlayer* player() const { return player_; }
    /// Not owned.
    void setPlayer(QMediaPlayer* player);
    /// The sink the player draws into.
    QVideoSink* videoSink() const;
    /// The latest frame shown; null before the first.
    QImage currentFrame() const;

signals:
    /// A frame with a picture arrived.
    void frameShown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QMediaPlayer> player_;
    VideoFrameReceiver* frames_;
};
