/*
 * Owns the three styles in a fixed order. It forwards drawing, copying and the capture mode to
 * whichever style the atomic current index names.
 */
#include "records/camera/snmDataDrawService.h"

#include "services/snmEventTracer.h"
#include "records/camera/DefaultDataDrawer.h"
#include "records/camera/MiddleDataDrawer.h"
#include "records/camera/ShortDataDrawer.h"
#include "records/camera/snmContextDrawer.h"

snmDataDrawService::snmDataDrawService()
{
    // The returned font is discarded. The call only makes the function's static face get created
    // on this thread.
    snmContextDrawer::overlayFont(35);  // registers the face here, on the main thread
    drawers_.push_back(std::make_unique<DefaultDataDrawer>());
    drawers_.push_back(std::make_unique<MiddleDataDrawer>());
    drawers_.push_back(std::make_unique<ShortDataDrawer>());
}

void snmDataDrawService::setCurrentDrawerIndex(int index)
{
    if (index < 0 || index >= drawersCount())
        return;
    current_.store(index);
    // The name is appended directly, as in "OverlayTypeChangedShort" for index 2.
    snmEventTracer::addEvent(QStringLiteral("OverlayTypeChanged") + drawerAtIndex(index).stringDescription());
}

void snmDataDrawService::setImageCaptureMode(bool capturing)
{
    imageCaptureMode_.store(capturing);
    // Only the style that is current now gets the flag. The other styles keep whatever flag they
    // had before.
    drawerAtIndex(currentDrawerIndex()).setImageCaptureMode(capturing);
}

std::unique_ptr<snmDataDrawer> snmDataDrawService::currentDrawerCopy() const
{
    return drawerAtIndex(currentDrawerIndex()).copy();
}

void snmDataDrawService::drawDataToContext(const VideoOverlayData& data, QImage& bitmap)
{
    drawerAtIndex(currentDrawerIndex()).drawDataToContext(data, bitmap);
}
