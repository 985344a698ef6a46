/*
 * Keeps the preferred size in one function-local ProcessWide value that starts at Large.
 * preferred() reads it, and setPreferred() writes it and posts the change only when the new size
 * differs.
 */
#include "platform/views/ContentSizeCategory.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/views/ProcessWide.h"

namespace {

QString& preference()
{
    static ProcessWide<QString> category(QString::fromLatin1(ContentSizeCategory::Large));
    return category.get();
}

}  // namespace

namespace ContentSizeCategory {

QString preferred()
{
    return preference();
}

void setPreferred(const QString& category)
{
    // Copied before the write so the notification can still carry the size that was replaced.
    const QString previous = preference();
    if (previous == category)
        return;
    preference() = category;
    NotificationCenter::defaultCenter().post(QString::fromLatin1(didChangeNotification), {},
                                             {{QString::fromLatin1(previousCategoryKey), previous}});
}

}  // namespace ContentSizeCategory
