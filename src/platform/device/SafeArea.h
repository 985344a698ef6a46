#pragma once

#include "platform/device/DeviceProfile.h"

/// The safe-area insets screens keep their content clear of, in points: always those of the key
/// window (the device window gives it the current device's insets), 0 on every side while there
/// is no key window. This is the one place layouts ask.
/// Main thread only.
namespace SafeArea {

SafeAreaInsets keyWindowInsets();
double top();
double bottom();
/// The left inset, whatever the writing direction.
double leading();
/// The right inset, whatever the writing direction.
double trailing();

}  // namespace SafeArea
