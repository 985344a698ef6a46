#pragma once
#include <QString>

// Text helpers of the application. Any thread.

/// The localised text for `key`: the current language's table, else the base ("en") table,
/// else the key itself.
QString localised(const QString& key);

/// True for the five accessibility text-size categories ("UICTContentSizeCategoryAccessibilityM"
/// up to "...AccessibilityXXXL"); false for every standard size, the largest included.
bool isAccessibilityCategory(const QString& contentSizeCategory);
