/*
 * Text helpers: localised() hands keys to the platform localisation, and isAccessibilityCategory()
 * matches exact category names.
 */
#include "services/Localised.h"

#include <QStringList>

#include "platform/foundation/Localization.h"

QString localised(const QString& key)
{
    return Localization::localizedString(key);
}

bool isAccessibilityCategory(const QString& contentSizeCategory)
{
    // Built once; matching is exact and case-sensitive.
    static const QStringList accessibilitySizes = {
        QStringLiteral("UICTContentSizeCategoryAccessibilityM"),
        QStringLiteral("UICTContentSizeCategoryAccessibilityL"),
        QStringLiteral("UICTContentSizeCategoryAccessibilityXL"),
        QStringLiteral("UICTContentSizeCategoryAccessibilityXXL"),
        QStringLiteral("UICTContentSizeCategoryAccessibilityXXXL"),
    };
    return accessibilitySizes.contains(contentSizeCategory);
}
