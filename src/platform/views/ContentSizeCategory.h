#pragma once
#include <QString>

/// The user's preferred text size, by the platform's names ("UICTContentSizeCategoryL" is the
/// standard size, "UICTContentSizeCategoryAccessibilityM" and larger the accessibility sizes).
/// Process-wide: the standard size until settings or tests change it. Main thread only.
namespace ContentSizeCategory {

inline constexpr auto Large = "UICTContentSizeCategoryL";
/// Posted on the default centre when the preferred size changes; the user info holds the
/// size before the change under previousCategoryKey.
inline constexpr auto didChangeNotification = "UIContentSizeCategoryDidChangeNotification";
inline constexpr auto previousCategoryKey = "previousContentSizeCategory";

QString preferred();
/// Stores the size and, when it differs from the one before, posts didChangeNotification.
void setPreferred(const QString& category);

}  // namespace ContentSizeCategory
