#pragma once
#include <functional>
#include <memory>

/// Where the measurement controller hands the levels measured while the application is not
/// active, so the noise alert can add up the time over its limit. NotificationService
/// implements it; start-up registers a maker, and each measurement controller makes and owns
/// its own feed with it. Main thread only.
class NoiseAlertFeed {
public:
    virtual ~NoiseAlertFeed() = default;

    /// `level`: whole dB-A without the calibration coefficient; `intervalSeconds`: the time the
    /// level stands for.
    virtual void storeDBValue(int level, float intervalSeconds) = 0;

    static void registerMaker(std::function<std::shared_ptr<NoiseAlertFeed>()> maker);
    /// A new feed from the registered maker; nullptr when none is registered.
    static std::shared_ptr<NoiseAlertFeed> make();
};
