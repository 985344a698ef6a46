/*
 * Maps a device profile to one of the main screen's device classes and returns that class's layout
 * constants. deviceClass() tests in a fixed order: the pad idiom, then exact native pixel heights,
 * then the main screen's height in points. constants() starts from the struct's defaults and
 * overwrites only the fields the chosen class sets.
 */
#include "meter/MainScreenDeviceClass.h"

#include <cfloat>
#include <cmath>

#include "platform/device/DeviceProfile.h"

namespace {
// Compares each listed height for exact equality and returns true on the first match; an empty
// list gives false.
bool nativeHeightIn(const DeviceProfile& device, std::initializer_list<double> heights)
{
    for (double h : heights) {
        if (device.nativeHeight() == h)
            return true;
    }
    return false;
}
}  // namespace

MainScreenDeviceClass MainScreenLayout::deviceClass(const DeviceProfile& device)
{
    if (device.iPad())
        return MainScreenDeviceClass::Pad;
    // Native heights are checked before point heights, so a phone whose pixel height is listed
    // never reaches the 736/667/568 tests. For example, native height 2532 gives NotchA.
    if (nativeHeightIn(device, {2436, 2340, 2532, 2556}))
        return MainScreenDeviceClass::NotchA;
    if (nativeHeightIn(device, {1792, 2688, 2778, 2796}))
        return MainScreenDeviceClass::NotchB;
    const double height = device.mainScreenBounds().height();
    if (height == 736)
        return MainScreenDeviceClass::Plus;
    if (height == 667)
        return MainScreenDeviceClass::Standard;
    // 736 and 667 must match exactly, but 568 is accepted within DBL_EPSILON.
    if (std::abs(height - 568) < DBL_EPSILON)
        return MainScreenDeviceClass::Compact;
    return MainScreenDeviceClass::Other;
}

MainScreenLayoutConstants MainScreenLayout::constants(const DeviceProfile& device)
{
    MainScreenLayoutConstants c;
    switch (deviceClass(device)) {
    case MainScreenDeviceClass::Pad:
        // Only a pad whose window has a bottom inset above 0.1 gets a bottom constraint. Otherwise
        // the field stays empty and the layout keeps its own value.
        if (device.windowInsets().bottom > 0.1)
            c.bottomConstraint = 21;
        c.labelFontSize = 18;
        c.layoutScaleFactor = double(1.3f);
        c.viewWithNewUITopIndent = 12;
        c.buttonsBlockBottomIndent = 52;
        break;
    case MainScreenDeviceClass::NotchA:
        // Both notch groups use 75 on a dynamic-island device and 65 otherwise.
        c.sideConstraint = device.isDynamicIsland() ? 75 : 65;
        c.bottomConstraint = 21;
        c.labelFontSize = 17;
        c.layoutScaleFactor = double(1.1742f);
        c.viewWithNewUITopIndent = 12;
        c.topDarkHeightFix = -5;
        c.bigValueInCenter = 6;
        c.buttonsBlockBottomIndent = 30;
        c.stripExtension = 18;
        c.bottomSeparatorLift = 0;
        break;
    case MainScreenDeviceClass::NotchB:
        c.sideConstraint = device.isDynamicIsland() ? 75 : 65;
        c.bottomConstraint = 40;
        c.labelFontSize = 17;
        c.layoutScaleFactor = double(1.29375f);
        c.viewWithNewUITopIndent = 20;
        c.topDarkHeightFix = -13;
        c.buttonsBlockBottomIndent = 30;
        c.stripExtension = 18;
        c.bottomSeparatorLift = 0;
        break;
    case MainScreenDeviceClass::Plus:
        c.labelFontSize = 17;
        c.layoutScaleFactor = double(1.29375f);
        c.viewWithNewUITopIndent = 12;
        c.betweenTopAndMaxAvg = -9;
        c.bigValueInCenter = 8;
        c.buttonsBlockBottomIndent = 10;
        c.stripExtension = 19;
        c.bottomSeparatorLift = 0;
        break;
    case MainScreenDeviceClass::Standard:
        c.labelFontSize = 16;
        c.layoutScaleFactor = double(1.1742f);
        c.viewWithNewUITopIndent = 19;
        c.betweenTopAndMaxAvg = -9;
        c.bigValueInCenter = 8;
        c.mainButtonHeightDelta = 8;
        c.sideButtonsHeightDelta = 5;
        c.buttonsBlockBottomIndent = 16;
        c.spectrumBottomInset = 0.02;
        c.stripExtension = 19;
        c.bottomSeparatorLift = 0;
        break;
    case MainScreenDeviceClass::Compact:
        c.labelFontSize = 14;
        c.betweenTopAndMaxAvg = -13;
        c.mainButtonHeightDelta = -6;
        c.sideButtonsHeightDelta = -4;
        c.spectrumBottomInset = 0.02;
        break;
    // Other, like any field a case leaves unset, keeps the struct's defaults: font 14, scale 1.0,
    // spectrum inset 0.04.
    case MainScreenDeviceClass::Other:
        break;
    }
    return c;
}
