/*
 * Holds the process-wide device orientation, which starts as Portrait, and posts the change
 * notification when setCurrent() stores a different value.
 */
#include "platform/device/DeviceOrientation.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"

namespace DeviceOrientation {

namespace {

UIDeviceOrientation& state()
{
    static UIDeviceOrientation orientation = UIDeviceOrientation::Portrait;
    static bool resetRegistered = false;
    // The callback given to registerReset restores Portrait and clears the flag, so the first
    // access after a reset registers again.
    if (!resetRegistered) {
        resetRegistered = true;
        SharedInstances::registerReset([] {
            orientation = UIDeviceOrientation::Portrait;
            resetRegistered = false;
        });
    }
    return orientation;
}

}  // namespace

UIDeviceOrientation current()
{
    return state();
}

void setCurrent(UIDeviceOrientation orientation)
{
    // Setting the same orientation twice posts nothing.
    if (state() == orientation)
        return;
    state() = orientation;
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kDidChangeNotification));
}

bool isLandscape(UIDeviceOrientation orientation)
{
    return orientation == UIDeviceOrientation::LandscapeLeft || orientation == UIDeviceOrientation::LandscapeRight;
}

}  // namespace DeviceOrientation
