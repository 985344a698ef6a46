#pragma once
#include <QAbstractButton>

/// The camera screen's round shutter button: a white ring around a white disc for photos, a red
/// disc for videos, and a red rounded square while a video is recorded (selected).
/// Main thread only.
class CameraRecordButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Mode { Photo, Video };

    explicit CameraRecordButton(QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QSize sizeHint() const override { return {76, 76}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Mode mode_ = Mode::Photo;
    bool selected_ = false;
};
