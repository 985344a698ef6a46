#pragma once
#include <QString>

#include <optional>

/// The screen-size classes that per-model layout tables key on. The raw values are the names
/// the classes are known by; a class is made from its raw value only for exactly these 19
/// strings.
enum class ScreenType {
    iPhones_4_4S,
    iPhones_5_5s_5c_SE,
    iPhones_6_6s_7_8,
    iPhones_6Plus_6sPlus_7Plus_8Plus,
    iPhones_11Pro_X_XS,
    iPhone_XR_11,
    iPhone_XSMax_ProMax,
    iPhone_12_Pro,
    iPhone_12_ProMax,
    iPhone_12_mini,
    iPadPro_12_9,
    iPadPro_11,
    iPadPro_10_5,
    iPad_10_2,
    iPadPro_9_7,
    iPad_Original,
    iPadAir_4,
    iPadMini_6,
    unknown,
};

/// Any thread.
namespace ScreenTypes {

QString rawValue(ScreenType type);
std::optional<ScreenType> fromRawValue(const QString& rawValue);

/// The class of a screen whose portrait height is `nativeHeight` pixels (exact comparison);
/// unknown for any height not in the table (no height gives iPhones_4_4S).
ScreenType forNativeHeight(double nativeHeight);

}  // namespace ScreenTypes
