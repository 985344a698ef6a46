#pragma once
#include <QFont>

class DeviceProfile;

/// The title font of every option list of the main screen and the analyser: "Gotham-Book" at
/// 18 pt on a tablet; on a phone 16 pt when the screen is 667 pt high, 17 pt when it is 736 pt
/// high or the native screen is 1792, 2688, 2436, 2340, 2778, 2796, 2532 or 2556 pixels high,
/// else 14 pt. Screen heights follow the interface orientation. Main thread only.
namespace OptionListFont {
double pointSize(const DeviceProfile& device);
QFont font(const DeviceProfile& device);
}  // namespace OptionListFont
