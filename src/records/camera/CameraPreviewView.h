#pragma once
#include <QImage>
#include <QWidget>

/// Shows the composed camera pictures, aspect-fit on black, and a message when there are none
/// to show (no camera). Main thread only.
class CameraPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit CameraPreviewView(QWidget* parent = nullptr);

    void showFrame(const QImage& frame);
    QImage currentFrame() const { return frame_; }
    /// A text shown in the middle while there is no picture; empty for none.
    void setMessage(const QString& text);
    QString message() const { return message_; }
    /// Forgets the last picture (a new camera starts).
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage frame_;
    QString message_;
};
