#pragma once
#include "engine/services/NoiseAlertFeed.h"

/// The noise-alert service as the measurement controller feeds it: levels measured while the
/// application is not active.
///
/// The dosimeter subsystem builds the real service (alert settings, time over the limit, the
/// "Noise alert" local notification, stop and restart of the measurement). Until then no noise
/// alert can be configured, so no level is ever above an active alert's limit and this base
/// class keeps nothing; the real service overrides storeDBValue().
/// Main thread only.
class NotificationService : public NoiseAlertFeed {
public:
    void storeDBValue(int level, float intervalSeconds) override;
};
