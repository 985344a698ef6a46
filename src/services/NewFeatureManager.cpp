/*
 * Decides whether a feature still counts as new for the running version. A process-wide instance
 * is built lazily from the current version number and holds a table of feature identifiers per
 * version. isFeatureExplored() answers true, meaning nothing to highlight, unless the remote badge
 * flag is on and the feature is listed for this version. In that case it answers the flag stored
 * in UserDefaults under the feature identifier itself, which userExploreFeature() sets.
 */
#include "services/NewFeatureManager.h"

#include "services/AppVersionService.h"
#include "services/RemoteFeatureFlags.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

std::unique_ptr<NewFeatureManager>& sharedNewFeatureManager()
{
    static std::unique_ptr<NewFeatureManager> manager;
    return manager;
}

// Versions are matched as exact strings. 7.0, 7.0.1 and 7.1 share one list, and so do 8.2 and
// 8.2.1; any unlisted version gets an empty list.
QHash<QString, QStringList> newFeaturesByVersion()
{
    const QStringList weightings = {
        QStringLiteral("7_0.mainView.weightings_popup"), QStringLiteral("7_0.mainView.weightings_popup.NR"),
        QStringLiteral("7_0.mainView.weightings_popup.NC"), QStringLiteral("7_0.mainView.weightings_popup.question"),
        QStringLiteral("7_0.spectrum_view.question")};
    const QStringList soundLevel = {QStringLiteral("8_2.mainView.sound_level"),
                                    QStringLiteral("8_2.mainView.sound_level_popup.type_detection")};
    return {{QStringLiteral("7.0"), weightings},
            {QStringLiteral("7.0.1"), weightings},
            {QStringLiteral("7.1"), weightings},
            {QStringLiteral("8.1.1"), {QStringLiteral("8_1_1.mainView.sound_level")}},
            {QStringLiteral("8.2"), soundLevel},
            {QStringLiteral("8.2.1"), soundLevel}};
}

}  // namespace

NewFeatureManager& NewFeatureManager::sharedInstance()
{
    // Built lazily on first use from AppVersionService's current version number.
    if (!sharedNewFeatureManager())
        setSharedInstance(std::make_unique<NewFeatureManager>(AppVersionService::sharedInstance().currentVersionNumber()));
    return *sharedNewFeatureManager();
}

void NewFeatureManager::setSharedInstance(std::unique_ptr<NewFeatureManager> manager)
{
    sharedNewFeatureManager() = std::move(manager);
    // The registered callback empties the slot, after which sharedInstance() builds a new
    // instance.
    SharedInstances::registerReset([] { sharedNewFeatureManager().reset(); });
}

NewFeatureManager::NewFeatureManager(QString appVersion)
    : appVersion_(std::move(appVersion)), versionFeaturesDictionary_(newFeaturesByVersion())
{
}

// Example under version "8.2": "8_2.mainView.sound_level" is listed, so the answer is the stored
// flag, false until explored. "8_1_1.mainView.sound_level" is not listed, so it answers true.
bool NewFeatureManager::isFeatureExplored(const QString& featureId) const
{
    if (!RemoteFeatureFlags::newFeatureBadgeShouldShown())
        return true;
    if (!currentVersionFeatureList().contains(featureId))
        return true;
    return UserDefaults::standard().boolForKey(featureId);
}

void NewFeatureManager::userExploreFeature(const QString& featureId)
{
    if (featureId.isEmpty())
        return;
    // Stored per identifier, not per version: exploring a weightings identifier under 7.0 also
    // counts for 7.0.1 and 7.1.
    UserDefaults::standard().setBool(true, featureId);
}

QStringList NewFeatureManager::currentVersionFeatureList() const
{
    // An unlisted version such as "8.2.2" answers an empty list, so every feature counts as
    // explored.
    return versionFeaturesDictionary_.value(appVersion_);
}
