#pragma once
#include <optional>

class DeviceProfile;

/// The device classes the main screen's layout constants are keyed by: the pad idiom, two
/// groups of notch phones by native pixel height, and phones by their height in points.
enum class MainScreenDeviceClass { Pad, NotchA, NotchB, Plus, Standard, Compact, Other };

/// The layout values the main screen sets per device class; an empty value keeps the layout's
/// own. Lengths in points; `spectrumBottomInset` as a share of the screen height.
struct MainScreenLayoutConstants {
    std::optional<double> sideConstraint;  ///< right; the left one is its negative
    std::optional<double> bottomConstraint;
    double labelFontSize = 14;
    double layoutScaleFactor = 1.0;
    std::optional<double> viewWithNewUITopIndent;
    std::optional<double> topDarkHeightFix;
    std::optional<double> betweenTopAndMaxAvg;
    std::optional<double> bigValueInCenter;
    double mainButtonHeightDelta = 0;
    double sideButtonsHeightDelta = 0;
    double buttonsBlockBottomIndent = 0;
    double spectrumBottomInset = 0.04;
    double stripExtension = 10;
    double bottomSeparatorLift = 9;
};

/// Main thread (reads the window's safe area through the device profile). Any thread for a
/// profile copy.
namespace MainScreenLayout {

MainScreenDeviceClass deviceClass(const DeviceProfile& device);

/// The constants of `device`'s class. The scale factor is a single-precision value
/// (1.3 reads 1.2999999523).
MainScreenLayoutConstants constants(const DeviceProfile& device);

}  // namespace MainScreenLayout
