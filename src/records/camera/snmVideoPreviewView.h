#pragma once
#include <QImage>
#include <QWidget>

#include "ui/ShapeLayer.h"

class QMediaPlayer;
class VideoFrameReceiver;

/// Plays a movie file's pictures (without its sound) in a loop, aspect-fit (the view is transparent around the picture), with the white outline around the picture
/// (OverlayPreviewBorder, from the movie's display size). Playing starts at once; at the end
/// the movie starts again from the beginning. Main thread only.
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
    QSize contentSize_;
    ShapeLayer rectangle_;
    int loops_ = 0;
};
