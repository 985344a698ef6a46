/*
 * Compares the bundled version and build with the values the previous run left in the
 * user-defaults store. The previous values are read only when the shared service is created, and
 * the current values are written over them at once. Queries made later in the same process
 * therefore compare against the run before.
 */
#include "services/AppVersionService.h"

#include <memory>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

const QString kLastSavedVersionKey = QStringLiteral("AppVersionService.lastSavedVersion");
const QString kLastSavedBuildKey = QStringLiteral("AppVersionService.lastSavedBuild");

std::unique_ptr<AppVersionService> sharedService;

QString infoValue(const QString& key)
{
    // Info.plist is parsed once per process. A missing or unparsable file gives an empty map, so
    // every key answers "N/A".
    static const QVariantMap info = [] {
        const auto parsed = PropertyList::parse(Bundle::dataForResource(QStringLiteral("Info"), QStringLiteral("plist"),
                                                                        QStringLiteral("app")));
        return parsed ? parsed->toMap() : QVariantMap();
    }();
    const QString value = info.value(key).toString();
    return value.isEmpty() ? QStringLiteral("N/A") : value;
}

}  // namespace

AppVersionService& AppVersionService::sharedInstance()
{
    if (!sharedService) {
        sharedService.reset(new AppVersionService);
        SharedInstances::registerReset([] { sharedService.reset(); });
    }
    return *sharedService;
}

AppVersionService::AppVersionService()
{
    UserDefaults& store = UserDefaults::standard();
    lastSavedVersion_ = store.stringForKey(kLastSavedVersionKey);
    lastSavedBuild_ = store.stringForKey(kLastSavedBuildKey);
    // Overwrites right after reading. A service created again after a shared-instance reset
    // therefore sees this run's values as the previous ones.
    store.setString(currentVersionNumber(), kLastSavedVersionKey);
    store.setString(currentBuildNumber(), kLastSavedBuildKey);
}

QString AppVersionService::currentVersionNumber() const
{
    return infoValue(QStringLiteral("CFBundleShortVersionString"));
}

QString AppVersionService::currentBuildNumber() const
{
    return infoValue(QStringLiteral("CFBundleVersion"));
}

bool AppVersionService::versionSameAsPreviousSession() const
{
    // An empty stored value (first run) counts as changed, while two "N/A" values compare as the
    // same.
    return !lastSavedVersion_.isEmpty() && lastSavedVersion_ == currentVersionNumber();
}

bool AppVersionService::buildSameAsPreviousSession() const
{
    return !lastSavedBuild_.isEmpty() && lastSavedBuild_ == currentBuildNumber();
}

bool AppVersionService::versionAndBuildSameAsPreviousSession() const
{
    return versionSameAsPreviousSession() && buildSameAsPreviousSession();
}
