#include "content/NewFeatureManager.h"

#include "platform/foundation/UserDefaults.h"

NewFeatureManager& NewFeatureManager::sharedInstance()
{
    static NewFeatureManager manager;  // stateless: everything lives in the user-defaults store
    return manager;
}

bool NewFeatureManager::isFeatureExplored(const QString& featureId) const
{
    Q_UNUSED(featureId)
    return true;  // no feature of this version is new
}

void NewFeatureManager::setFeatureExplored(const QString& featureId)
{
    UserDefaults::standard().setBool(true, featureId);
}
