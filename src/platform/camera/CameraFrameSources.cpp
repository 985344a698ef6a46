/*
 * Builds the app's camera source. A maker registered through setMaker() wins; otherwise the
 * system's video inputs are listed, a back-facing camera is preferred and the system default is
 * used after that. The maker is kept in a function-local static.
 */
#include "platform/camera/CameraFrameSource.h"

#include <QCameraDevice>
#include <QMediaDevices>

#include "platform/camera/QtCameraFrameSource.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/media/MediaBackend.h"

namespace CameraFrameSources {
namespace {
Maker& registeredMaker()
{
    static Maker maker;
    return maker;
}
}  // namespace

std::unique_ptr<CameraFrameSource> makeDefault()
{
    if (const Maker& maker = registeredMaker())
        return maker();
    MediaBackend::useFfmpegUnlessChosen();
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty())
        return nullptr;
    // With cameras present but none facing back, the system's default input is taken.
    for (const QCameraDevice& camera : cameras)
        if (camera.position() == QCameraDevice::BackFace)
            return std::make_unique<QtCameraFrameSource>(camera);
    return std::make_unique<QtCameraFrameSource>(QMediaDevices::defaultVideoInput());
}

void setMaker(Maker maker)
{
    // Only a non-empty maker registers the reset that clears the slot between tests; an empty
    // maker just empties the slot.
    if (maker)
        SharedInstances::registerReset([] { registeredMaker() = {}; });  // tests start without it
    registeredMaker() = std::move(maker);
}

}  // namespace CameraFrameSources
