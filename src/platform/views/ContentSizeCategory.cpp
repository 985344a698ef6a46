#include "platform/views/ContentSizeCategory.h"

#include "platform/foundation/SharedInstances.h"

namespace {

QString& preference()
{
    static QString category = QString::fromLatin1(ContentSizeCategory::Large);
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        SharedInstances::registerReset([] {
            category = QString::fromLatin1(ContentSizeCategory::Large);
            resetRegistered = false;
        });
    }
    return category;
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
