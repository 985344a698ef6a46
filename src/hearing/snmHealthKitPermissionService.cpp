/*
 * Answers whether the health store lets the app share audiogram and environmental audio exposure
 * samples. The user is prompted only when a type's status is not yet determined.
 */
#include "hearing/snmHealthKitPermissionService.h"

#include <QLoggingCategory>

#include "platform/health/HealthStore.h"
#include "platform/registry/SharedInstance.h"

namespace {
Q_LOGGING_CATEGORY(lcHealthPermission, "sonarium.health.permission")
}

snmHealthKitPermissionService& snmHealthKitPermissionService::sharedService()
{
    return SharedInstance<snmHealthKitPermissionService>::get([] { return new snmHealthKitPermissionService(); });
}

void snmHealthKitPermissionService::requestHealthKitPermissionsForTypes(HealthSampleType type,
                                                                        std::function<void(bool)> completion)
{
    HealthStore& store = HealthStore::shared();
    const HealthAuthorizationStatus status = store.authorizationStatusForType(type);
    // Any status other than NotDetermined is answered at once, without prompting, and the answer
    // is true only for SharingAuthorized.
    if (status != HealthAuthorizationStatus::NotDetermined) {
        if (completion)
            completion(status == HealthAuthorizationStatus::SharingAuthorized);
        return;
    }
    // The answer is true only when the store grants access and reports no error. An error is
    // logged and answered with false.
    store.requestAuthorization(type, [completion](bool granted, const QString& error) {
        if (!error.isEmpty())
            qCWarning(lcHealthPermission).noquote() << "Health-store authorisation failed:" << error;
        if (completion)
            completion(granted && error.isEmpty());
    });
}

void snmHealthKitPermissionService::requestAudiogramPermissions(std::function<void(bool)> completion)
{
    requestHealthKitPermissionsForTypes(HealthSampleType::Audiogram, std::move(completion));
}

bool snmHealthKitPermissionService::audiogramPermissionGranted() const
{
    // Compares the integer form of the status against SharingAuthorized, matching the direct enum
    // comparison in dbaValuePermissionGranted.
    return audiogramPermission() == int(HealthAuthorizationStatus::SharingAuthorized);
}

int snmHealthKitPermissionService::audiogramPermission() const
{
    return int(HealthStore::shared().authorizationStatusForType(HealthSampleType::Audiogram));
}

void snmHealthKitPermissionService::requestdbaValuePermissions(std::function<void(bool)> completion)
{
    requestHealthKitPermissionsForTypes(HealthSampleType::EnvironmentalAudioExposure, std::move(completion));
}

bool snmHealthKitPermissionService::dbaValuePermissionGranted() const
{
    return HealthStore::shared().authorizationStatusForType(HealthSampleType::EnvironmentalAudioExposure)
           == HealthAuthorizationStatus::SharingAuthorized;
}
