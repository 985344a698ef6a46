#pragma once
#include <QCameraDevice>
#include <QObject>

#include <memory>

#include "platform/camera/CameraFrameSource.h"

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

/// A camera of the machine through Qt Multimedia: a capture session feeds a video sink, whose
/// frames become images stamped with their capture time on the monotonic clock
/// (FrameCaptureClock). Asks for 1280 × 720 when
/// the camera offers it. A camera that stops with an error is logged and reported to the
/// failure handler. Main thread (frames arrive on whatever thread the sink reports on).
class QtCameraFrameSource : public QObject, public CameraFrameSource {
    Q_OBJECT
public:
    explicit QtCameraFrameSource(const QCameraDevice& device);
    ~QtCameraFrameSource() override;

    bool start(FrameHandler handler) override;
    void stop() override;
    QString description() const override;

private:
    QCameraDevice device_;
    std::unique_ptr<QCamera> camera_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QVideoSink> sink_;
};
