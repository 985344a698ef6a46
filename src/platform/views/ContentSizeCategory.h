#pragma once
#include <QString>

/// The user's preferred text size, as the platform names it ("UICTContentSizeCategoryL" is the
/// standard size). The five accessibility sizes are larger than the largest standard one.
/// The preference is process-wide: the default is the standard size; settings and tests change
/// it. Main thread only.
namespace ContentSizeCategory {

inline constexpr auto ExtraSmall = "UICTContentSizeCategoryXS";
inline constexpr auto Small = "UICTContentSizeCategoryS";
inline constexpr auto Medium = "UICTContentSizeCategoryM";
inline constexpr auto Large = "UICTContentSizeCategoryL";
inline constexpr auto ExtraLarge = "UICTContentSizeCategoryXL";
inline constexpr auto ExtraExtraLarge = "UICTContentSizeCategoryXXL";
inline constexpr auto ExtraExtraExtraLarge = "UICTContentSizeCategoryXXXL";
inline constexpr auto AccessibilityMedium = "UICTContentSizeCategoryAccessibilityM";
inline constexpr auto AccessibilityLarge = "UICTContentSizeCategoryAccessibilityL";
inline constexpr auto AccessibilityExtraLarge = "UICTContentSizeCategoryAccessibilityXL";
inline constexpr auto AccessibilityExtraExtraLarge = "UICTContentSizeCategoryAccessibilityXXL";
inline constexpr auto AccessibilityExtraExtraExtraLarge = "UICTContentSizeCategoryAccessibilityXXXL";

/// The current preference (Large until set).
QString preferred();
void setPreferred(const QString& category);

/// True for the five accessibility sizes only.
bool isAccessibilityCategory(const QString& category);

}  // namespace ContentSizeCategory
