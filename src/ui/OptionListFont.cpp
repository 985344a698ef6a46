/*
 * Chooses the option-list title point size from the device, checking for a tablet first, then the
 * logical screen height, then the native pixel height, and falling back to 14; font() wraps that
 * size in the named face.
 */
#include "ui/OptionListFont.h"

#include "platform/device/DeviceProfile.h"
#include "ui/Fonts.h"

double OptionListFont::pointSize(const DeviceProfile& device)
{
    if (device.iPad())
        return 18;
    const double height = device.mainScreenBounds().height();
    if (height == 667)
        return 16;
    if (height == 736)
        return 17;
    for (double native : {1792.0, 2688.0, 2436.0, 2340.0, 2778.0, 2796.0, 2532.0, 2556.0}) {
        if (device.nativeHeight() == native)
            return 17;
    }
    return 14;
}

QFont OptionListFont::font(const DeviceProfile& device)
{
    return AppFonts::namedFont(QStringLiteral("Gotham-Book"), pointSize(device));
}
