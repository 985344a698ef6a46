/*
 * Keeps the process-wide caption manager and the stored caption kind under "sound_level_type".
 * shared() builds the manager on first use, and the constructor reads the stored kind and installs
 * its provider. setSoundLevelType and initiateFirstStartDefaultValue store a new kind and then go
 * through applyDataProviderForType. applyDataProviderForType always stops the sound-type analysis
 * before picking a provider and restarts it only for kind 3. Each time the shared instances are
 * reset, the manager is destroyed; the next shared() builds it again and reads the stored kind
 * afresh.
 */
#include "meter/SoundLevelDataProvidersManager.h"

#include <memory>

#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "meter/captions/LevelCaptionProviders.h"
#include "meter/captions/SoundClassifier.h"
#include "meter/captions/SoundTypeSoundLevelDataProvider.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {
std::unique_ptr<SoundLevelDataProvidersManager>& sharedManager()
{
    // The manager lives in a unique_ptr rather than a function-local object, so the
    // shared-instance reset can destroy it and let it be built again.
    static std::unique_ptr<SoundLevelDataProvidersManager> manager;
    return manager;
}

QString levelTypeKey()
{
    return QString::fromLatin1(SoundLevelDataProvidersManager::levelTypeUserDefaultsKey);
}
}  // namespace

SoundLevelDataProvidersManager& SoundLevelDataProvidersManager::shared()
{
    if (!sharedManager()) {
        sharedManager().reset(new SoundLevelDataProvidersManager());
        // The reset is registered once for each construction, and the next shared() call registers
        // it again.
        SharedInstances::registerReset([] { sharedManager().reset(); });
    }
    return *sharedManager();
}

SoundLevelDataProvidersManager::SoundLevelDataProvidersManager()
{
    UserDefaults& store = UserDefaults::standard();
    const QVariant stored = store.objectForKey(levelTypeKey());
    // Only values stored as integers count. A value of any other type, such as a string "2", takes
    // the fresh-installation branch and is overwritten.
    const bool isInteger = stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int;
    if (isInteger && SoundLevelType::isValid(stored.toLongLong())) {
        currentDataProviderType_ = int(stored.toLongLong());
    } else {
        // A fresh installation: the all-safe caption now, the description from the next start.
        store.setInteger(SoundLevelType::description, levelTypeKey());
        currentDataProviderType_ = SoundLevelType::allSafeLevel;
    }
    // The sound-type provider must exist before the first applyDataProviderForType, because both
    // kind 3 and the stop call at its top dereference it.
    soundTypeDetectionProvider_ = std::make_shared<SoundTypeSoundLevelDataProvider>();
    applyDataProviderForType(currentDataProviderType_);
}

bool SoundLevelDataProvidersManager::soundTypeDetectionOffered()
{
    return SoundClassifier::current()->isAvailable() && RemoteFeatureFlags::soundTypeDetectionEnabled();
}

void SoundLevelDataProvidersManager::initiateFirstStartDefaultValue()
{
    UserDefaults& store = UserDefaults::standard();
    const QString detectionSetKey = QString::fromLatin1(detectionSetUserDefaultsKey);
    // The stored flag makes this a one-time step. After it is set, a later user choice in
    // "sound_level_type" is left as it is.
    if (!SoundClassifier::current()->isAvailable() || store.boolForKey(detectionSetKey) ||
        !RemoteFeatureFlags::soundTypeDetectionEnabled())
        return;
    store.setBool(true, detectionSetKey);
    store.setInteger(SoundLevelType::soundTypeDetection, levelTypeKey());
    currentDataProviderType_ = SoundLevelType::soundTypeDetection;
    applyDataProviderForType(SoundLevelType::soundTypeDetection);
}

void SoundLevelDataProvidersManager::setSoundLevelType(int type)
{
    const QString name = SoundLevelType::name(type);
    // The analytics event and the push tag both carry the kind's name, for example "babySafeLevel"
    // for 2, not its number.
    snmEventTracer::addAmplitudeEvent(QStringLiteral("sound_level_type_selected"), {{levelTypeKey(), name}});
    PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshSetTagRequest>(QVariantMap{{levelTypeKey(), name}}));
    UserDefaults::standard().setInteger(type, levelTypeKey());
    currentDataProviderType_ = type;
    applyDataProviderForType(type);
}

void SoundLevelDataProvidersManager::applyDataProviderForType(int type)
{
    // Any switch stops the analysis first, so leaving kind 3 stops the work on audio slices.
    // Choosing kind 3 again stops it and starts it again on the same provider.
    soundTypeDetectionProvider_->stopAnalyzing();
    switch (type) {
    case SoundLevelType::description:
        currentDataProvider_ = std::make_shared<HumanDescriptionSoundLevelDataProvider>();
        break;
    case SoundLevelType::allSafeLevel:
        currentDataProvider_ = std::make_shared<AllSafeSoundLevelDataProvider>();
        break;
    case SoundLevelType::babySafeLevel:
        currentDataProvider_ = std::make_shared<BabySafeSoundLevelDataProvider>();
        break;
    case SoundLevelType::soundTypeDetection:
        // The one long-lived sound-type provider is reused rather than rebuilt, so its worker and
        // last label carry over.
        currentDataProvider_ = soundTypeDetectionProvider_;
        soundTypeDetectionProvider_->startAnalyzing();
        break;
    default:
        break;  // the list only offers 0..3; anything else keeps the provider in place
    }
}
