#include "platform/views/ContentSizeCategory.h"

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
    preference() = category;
}

}  // namespace ContentSizeCategory
