#pragma once
#include <functional>
#include <memory>

/// Whether the application may write sound-exposure samples to the health store, asked when the
/// user turns the health export on. The hearing-test subsystem registers its permission service
/// at start-up; until then the desktop's health store, a database of the application's own,
/// needs nobody's leave and every request is allowed.
/// Main thread only.
class HealthExportPermission {
public:
    virtual ~HealthExportPermission() = default;
    /// `completion(allowed)` runs once on the main thread.
    virtual void requestdbaValuePermissions(std::function<void(bool allowed)> completion) = 0;

    /// The registered service, or the desktop's own.
    static HealthExportPermission& shared();
    static void setShared(std::shared_ptr<HealthExportPermission> permission);
};
