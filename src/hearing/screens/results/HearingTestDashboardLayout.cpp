/*
 * Picks dashboard measures by matching the device's exact height, either in native pixels or in
 * portrait points, and builds the two-coloured percentage text that each ear shows beside the
 * ring. Tablets never match a phone height, so they take the fallback font sizes and the first top
 * indent.
 */
#include "hearing/screens/results/HearingTestDashboardLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/device/DeviceProfile.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

namespace {

// The comparison is an exact double equality against each listed value, not a range.
bool dashboardPhoneWithNativeHeight(const DeviceProfile& device, std::initializer_list<double> heights)
{
    return !device.iPad() && std::find(heights.begin(), heights.end(), device.nativeHeight()) != heights.end();
}

bool dashboardPhoneWithBoundsHeight(const DeviceProfile& device, double height)
{
    return !device.iPad() && device.portraitSize().height() == height;
}

QFont dashboardCapacityFont(double size)
{
    QFont font = AppFonts::helveticaBoldFontWithSize(size);
    font.setBold(true);
    return font;
}

}  // namespace

HearingTestDashboardLayout::CapacityFontSizes HearingTestDashboardLayout::capacityFontSizes(const DeviceProfile& device)
{
    // The checks run in this order and the first match wins; any unlisted height falls through to
    // 32/15.
    if (dashboardPhoneWithNativeHeight(device, {1136}))
        return {25, 13};
    if (dashboardPhoneWithBoundsHeight(device, 667) || dashboardPhoneWithNativeHeight(device, {2340}))
        return {28, 14};
    if (dashboardPhoneWithNativeHeight(device, {2532, 2556}))
        return {31, 15};
    return {32, 15};
}

std::optional<double> HearingTestDashboardLayout::topIndent(const DeviceProfile& device)
{
    // Tablets take 12 here, before any phone list is consulted.
    if (device.iPad() || dashboardPhoneWithNativeHeight(device, {2436, 2340, 2532, 2556}) ||
        dashboardPhoneWithBoundsHeight(device, 736))
        return 12;
    if (dashboardPhoneWithNativeHeight(device, {1792, 2688, 2778, 2796}))
        return 20;
    if (dashboardPhoneWithBoundsHeight(device, 667))
        return 19;
    return std::nullopt;
}

int HearingTestDashboardLayout::capacityPercent(double capacity)
{
    if (!std::isfinite(capacity))
        return 0;
    // The inner clamp bounds the value before it is converted to int. Examples: 0.734 gives 73,
    // 0.999 gives 99, 1.4 gives 100, and -0.2 gives 0.
    return std::clamp(int(std::trunc(std::clamp(capacity, -1.0, 2.0) * 100)), 0, 100);
}

AttributedString HearingTestDashboardLayout::capacityText(const QString& earLetter, double capacity,
                                                          const CapacityFontSizes& sizes)
{
    const QString text = QStringLiteral("%1 %2 %").arg(earLetter).arg(capacityPercent(capacity));
    TextAttributes large;
    large.font = dashboardCapacityFont(sizes.large);
    large.color = PaletteColor(ColorPalette::colorWithHex(0xCA3947));
    AttributedString attributed(text, large);
    // The last two characters are always the space and the percent sign. For "L 73 %" (6
    // characters), indices 4 and 5 take the small font.
    attributed.editAttributes(int(text.size()) - 2, 2, [&](TextAttributes& attributes) {
        attributes.font = dashboardCapacityFont(sizes.small);
    });
    attributed.editAttributes(0, int(earLetter.size()), [](TextAttributes& attributes) {
        attributes.color = PaletteColor(ColorPalette::colorWithHex(0x605F66));
    });
    return attributed;
}
