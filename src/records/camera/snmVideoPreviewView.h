#pragma once
#include <QImage>
#include <QWidget>

#include <memory>

#include "ui/ShapeLayer.h"

class QMediaPlayer;
class RecordPlayer;
class VideoFrameReceiver;

/// Plays a movie file in a loop, aspect-fit (the view is transparent around the picture), with
/// the white outline around the picture (OverlayPreviewBorder, from the movie's display size).
/// Playing starts at once; at the end the movie starts again from the beginning.
///
/// The pictures come through Qt Multimedia; the sound plays through the application's own
/// PulseAudio file playback (RecordPlayer), as records do: Qt Multimedia's sound output does
/// not survive the audio server going away (its render thread then writes into a dead stream
/// and crashes the application). A movie without sound plays silently.
/// Main thread only.
class snmVideoPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit snmVideoPreviewView(const QString& itemUrl, QWidget* parent = nullptr);
    ~snmVideoPreviewView() override;

    QMediaPlayer* player() const { return player_; }
    const ShapeLayer& rectangleLayer() const { return rectangle_; }
    /// The picture shown now; null before the first.
    QImage currentFrame() const;
    /// How many times the movie reached its end and started again.
    int loopCount() const { return loops_; }
    /// The movie's sound; not ready when the movie has none.
    const RecordPlayer& sound() const { return *sound_; }

signals:
    void frameShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void playerDidFinishPlaying();
    void addRectangleView();

    QMediaPlayer* player_;
    VideoFrameReceiver* frames_;
    std::unique_ptr<RecordPlayer> sound_;
    QSize contentSize_;
    ShapeLayer rectangle_;
    int loops_ = 0;
};
