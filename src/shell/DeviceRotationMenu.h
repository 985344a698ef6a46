#pragma once
#include "platform/device/DeviceOrientation.h"

class QWidget;

/// The desktop's way to turn the phone the window plays: the entries "Rotate Left" (Ctrl+Left)
/// and "Rotate Right" (Ctrl+Right) in the window's context menu (a right click anywhere that
/// has no menu of its own), each also a shortcut while the window is active. Each turns the
/// device by a quarter turn and sets the device orientation, which posts the orientation
/// notification; the interface follows only where the screen in front allows it (DeviceWindow).
/// Main thread only.
namespace DeviceRotationMenu {

/// Adds the two entries to `window`.
void install(QWidget* window);

/// The orientation after turning the device a quarter turn anticlockwise (left) or clockwise
/// (right): portrait, landscape left, upside down, landscape right, round again when turning
/// left. A flat or unknown device counts as portrait.
UIDeviceOrientation turnedLeft(UIDeviceOrientation orientation);
UIDeviceOrientation turnedRight(UIDeviceOrientation orientation);

}  // namespace DeviceRotationMenu
