#pragma once
#include <QString>

/// The user's preferred text size, by the platform's names ("UICTContentSizeCategoryL" is the
/// standard size, "UICTContentSizeCategoryAccessibilityM" and larger the accessibility sizes).
/// Process-wide: the standard size until settings or tests change it. Main thread only.
namespace ContentSizeCategory {

inline constexpr auto Large = "UICTContentSizeCategoryL";

QString preferred();
void setPreferred(const QString& category);

}  // namespace ContentSizeCategory
