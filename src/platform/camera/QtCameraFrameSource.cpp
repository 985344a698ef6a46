/*
 * Opens a Qt Multimedia camera, routes its frames through a capture session into a video sink, and
 * hands each frame to the handler given to start() as an image with a capture time. start() first
 * runs stop(), so calling it again rebuilds the camera, session and sink from scratch. The frame
 * slot uses a direct connection, so the handler runs on whatever thread the sink emits from.
 * Camera errors are logged and passed to reportFailure.
 */
#include "platform/camera/QtCameraFrameSource.h"

#include <QCamera>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/audio/AudioSlice.h"
#include "platform/camera/FrameCaptureClock.h"

Q_LOGGING_CATEGORY(lcCamera, "sonarium.camera")

namespace {
/// The camera's format closest to 1280 × 720 (the largest when none is that size).
QCameraFormat preferredFormat(const QCameraDevice& device)
{
    // Stays null while no format has been seen; an empty format list returns it null, and start()
    // then leaves the camera's own format.
    QCameraFormat best;
    for (const QCameraFormat& format : device.videoFormats()) {
        if (format.resolution() == QSize(1280, 720))
            return format;
        // An exact 1280 × 720 has already returned; otherwise the widest wins, e.g. 640 × 480 then
        // 1920 × 1080 gives 1920 × 1080. The comparison is strict, so of two equally wide formats
        // the first is kept.
        if (best.isNull() || format.resolution().width() > best.resolution().width())
            best = format;
    }
    return best;
}
}  // namespace

QtCameraFrameSource::QtCameraFrameSource(const QCameraDevice& device) : device_(device) {}

QtCameraFrameSource::~QtCameraFrameSource()
{
    stop();
}

bool QtCameraFrameSource::start(FrameHandler handler)
{
    stop();
    camera_ = std::make_unique<QCamera>(device_);
    const QCameraFormat format = preferredFormat(device_);
    if (!format.isNull())
        camera_->setCameraFormat(format);
    session_ = std::make_unique<QMediaCaptureSession>();
    sink_ = std::make_unique<QVideoSink>();
    session_->setCamera(camera_.get());
    session_->setVideoSink(sink_.get());
    // A fresh clock for each start(), held by the slot through the shared pointer.
    auto clock = std::make_shared<FrameCaptureClock>();
    QObject::connect(sink_.get(), &QVideoSink::videoFrameChanged, sink_.get(), [handler, clock](const QVideoFrame& frame) {
        // Stamped before the conversion, which takes a varying while.
        const int64_t capturedNs = clock->captureTimeNs(frame.startTime(), monotonicNowNs());
        const QImage image = frame.toImage();
        // A frame that does not convert is dropped without being reported.
        if (!image.isNull())
            handler(image, capturedNs);
    }, Qt::DirectConnection);
    // With `this` as context, the connection ends when the source is destroyed.
    QObject::connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
        qCWarning(lcCamera).noquote() << "The camera" << description() << "stopped:" << text;
        reportFailure(text);
    });
    camera_->start();
    // Only errors present right after start() count here; later ones arrive through errorOccurred.
    return camera_->error() == QCamera::NoError;
}

void QtCameraFrameSource::stop()
{
    if (camera_)
        camera_->stop();
    // Cuts the frame slot off from the sink before the session, sink and camera are destroyed.
    if (sink_)
        sink_->disconnect();
    session_.reset();
    sink_.reset();
    camera_.reset();
}

QString QtCameraFrameSource::description() const
{
    return device_.description();
}
