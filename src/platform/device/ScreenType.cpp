/*
 * Converts screen types to and from their raw name strings and classifies a portrait pixel height,
 * by scanning two constant tables in order.
 */
#include "platform/device/ScreenType.h"

#include <array>
#include <utility>

namespace {

// Both lookups compare strings exactly, so fromRawValue needs each name character for character,
// including the leading space of the iPadPro_9_7 entry; any other string gives nullopt.
constexpr std::array<std::pair<ScreenType, const char*>, 19> kRawValues = {{
    {ScreenType::iPhones_4_4S, "iPhone 4 or iPhone 4S"},
    {ScreenType::iPhones_5_5s_5c_SE, "iPhone 5, iPhone 5s, iPhone 5c or iPhone SE"},
    {ScreenType::iPhones_6_6s_7_8, "iPhone 6, iPhone 6S, iPhone 7 or iPhone 8"},
    {ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus, "iPhone 6 Plus, iPhone 6S Plus, iPhone 7 Plus or iPhone 8 Plus"},
    {ScreenType::iPhones_11Pro_X_XS, "iPhone X or iPhone XS or iPhone 11P Pro or iPhone 12 Mini"},
    {ScreenType::iPhone_XR_11, "iPhone XR or iPhone 11"},
    {ScreenType::iPhone_XSMax_ProMax, "iPhone XS Max or iPhone Pro Max"},
    {ScreenType::iPhone_12_Pro, "iPhone 12 or iPhone 12 Pro up to iPhone 14 Pro"},
    {ScreenType::iPhone_12_ProMax, "iPhone 12 Pro Max up to 14 Pro Max"},
    {ScreenType::iPhone_12_mini, "iPhone 12 mini"},
    {ScreenType::iPadPro_12_9, "iPad Pro 12.9"},
    {ScreenType::iPadPro_11, "iPad Pro 11"},
    {ScreenType::iPadPro_10_5, "iPad Pro 10.5"},
    {ScreenType::iPad_10_2, "iPad 10.2"},
    {ScreenType::iPadPro_9_7, " iPad Pro 9.7; iPad 3/4; iPad Air 1/2/3; iPad Mini 2/3/4;"},
    {ScreenType::iPad_Original, "iPad 1/2; iPad Mini"},
    {ScreenType::iPadAir_4, "iPad Air 4"},
    {ScreenType::iPadMini_6, "iPad Mini 6"},
    {ScreenType::unknown, "unknown"},
}};

struct HeightClass {
    double nativeHeight;
    ScreenType type;
};

// Several heights share a type: 1920 and 2208 both give the Plus class, 2532 and 2556 give
// iPhone_12_Pro, and 2778 and 2796 give iPhone_12_ProMax. No row gives iPhones_4_4S, and the rows
// are unsorted, so a lookup scans until it matches.
constexpr HeightClass kHeights[] = {
    {1136, ScreenType::iPhones_5_5s_5c_SE},
    {1334, ScreenType::iPhones_6_6s_7_8},
    {1920, ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus},
    {2208, ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus},
    {2436, ScreenType::iPhones_11Pro_X_XS},
    {1792, ScreenType::iPhone_XR_11},
    {2688, ScreenType::iPhone_XSMax_ProMax},
    {2532, ScreenType::iPhone_12_Pro},
    {2556, ScreenType::iPhone_12_Pro},
    {2778, ScreenType::iPhone_12_ProMax},
    {2796, ScreenType::iPhone_12_ProMax},
    {2340, ScreenType::iPhone_12_mini},
    {2732, ScreenType::iPadPro_12_9},
    {2388, ScreenType::iPadPro_11},
    {2224, ScreenType::iPadPro_10_5},
    {2160, ScreenType::iPad_10_2},
    {2048, ScreenType::iPadPro_9_7},
    {1024, ScreenType::iPad_Original},
    {2360, ScreenType::iPadAir_4},
    {2266, ScreenType::iPadMini_6},
};

}  // namespace

namespace ScreenTypes {

QString rawValue(ScreenType type)
{
    for (const auto& [candidate, raw] : kRawValues) {
        if (candidate == type)
            return QString::fromLatin1(raw);
    }
    // Reached only by a ScreenType value outside the table, since all 19 enumerators have rows.
    return QStringLiteral("unknown");
}

std::optional<ScreenType> fromRawValue(const QString& rawValue)
{
    for (const auto& [type, raw] : kRawValues) {
        // The first matching row wins, and every name in the table differs from the others.
        if (rawValue == QLatin1String(raw))
            return type;
    }
    return std::nullopt;
}

ScreenType forNativeHeight(double nativeHeight)
{
    for (const HeightClass& entry : kHeights) {
        // Exact double equality: 2436.0 gives iPhones_11Pro_X_XS, while 2436.5 or 960 gives
        // unknown.
        if (entry.nativeHeight == nativeHeight)
            return entry.type;
    }
    return ScreenType::unknown;
}

}  // namespace ScreenTypes
