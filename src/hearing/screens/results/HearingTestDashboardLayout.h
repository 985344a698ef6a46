#pragma once
#include <optional>

#include "ui/AttributedString.h"

class DeviceProfile;

/// The device-dependent measures and texts of the hearing-test dashboard. Main thread only.
namespace HearingTestDashboardLayout {

/// Font sizes of a capacity text: the number and the rest, and the space and percent sign.
struct CapacityFontSizes {
    double large;
    double small;
};
/// 25/13 on a phone 1136 pixels high; 28/14 on a phone 667 points or 2340 pixels high; 31/15 on
/// a phone 2532 or 2556 pixels high; 32/15 on any other phone and on tablets.
CapacityFontSizes capacityFontSizes(const DeviceProfile& device);

/// The space above the dashboard's first item: 12, 19 or 20 points on the devices that need it,
/// none (the layout's own) elsewhere.
std::optional<double> topIndent(const DeviceProfile& device);

/// The whole percentage shown for a capacity (share of hearing kept, 1 = all): the capacity x 100
/// truncated toward zero, kept within 0..100 (an ear far worse than the scale shows 0 %).
int capacityPercent(double capacity);

/// "<letter> <percent> %": the letter in grey 0x605F66, the rest in red 0xCA3947, bold, the
/// space and percent sign smaller.
AttributedString capacityText(const QString& earLetter, double capacity, const CapacityFontSizes& sizes);

}  // namespace HearingTestDashboardLayout
