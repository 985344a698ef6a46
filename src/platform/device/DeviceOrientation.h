#pragma once

/// How the device is held (the platform's device orientations).
enum class UIDeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

/// The device orientation of the phone the window plays. The rotate menu entry and shortcut set
/// it; every change posts "UIDeviceOrientationDidChangeNotification" (no object) on the default
/// notification centre. Main thread only.
namespace DeviceOrientation {

constexpr const char* kDidChangeNotification = "UIDeviceOrientationDidChangeNotification";

UIDeviceOrientation current();
/// Stores `orientation` and posts the change notification when it differs from the current one.
void setCurrent(UIDeviceOrientation orientation);
bool isLandscape(UIDeviceOrientation orientation);

}  // namespace DeviceOrientation
