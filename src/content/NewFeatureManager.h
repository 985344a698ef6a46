#pragma once
#include <QString>

/// Which new features the user has seen. A feature counts as unexplored only when the remote
/// new-feature badges are on, the running version lists the feature and its stored flag is not
/// set. This version lists no new features, so every feature counts as explored until the
/// content subsystem brings its per-version table.
/// Main thread only.
class NewFeatureManager {
public:
    static NewFeatureManager& sharedInstance();

    bool isFeatureExplored(const QString& featureId) const;
    /// Stores the feature's explored flag.
    void setFeatureExplored(const QString& featureId);

private:
    NewFeatureManager() = default;
};
