#pragma once
#include <functional>

#include "services/HealthExportPermission.h"
#include "platform/health/HealthSample.h"

/// The health store's sharing authorisation for the audiogram and sound-exposure samples.
/// Main thread only; completions run on the main thread.
class snmHealthKitPermissionService final : public HealthExportPermission {
public:
    static snmHealthKitPermissionService& sharedService();

    /// When the type's status is not determined, asks the store and answers (main thread,
    /// later) whether sharing is now authorised; otherwise answers at once whether it is.
    void requestHealthKitPermissionsForTypes(HealthSampleType type, std::function<void(bool granted)> completion);
    void requestAudiogramPermissions(std::function<void(bool granted)> completion);
    bool audiogramPermissionGranted() const;
    /// The audiogram type's status code: 0 not determined, 1 denied, 2 authorised.
    int audiogramPermission() const;
    void requestdbaValuePermissions(std::function<void(bool granted)> completion) override;
    bool dbaValuePermissionGranted() const;
};
