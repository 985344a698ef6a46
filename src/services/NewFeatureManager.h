#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

/// Which features are new in the running version and whether the user has explored them.
///
/// A feature counts as explored when the remote switch "newFeatureBadge" is off, when the
/// running version does not list it, or when its explored flag is stored (a boolean in the
/// user-defaults store under the feature id itself). Flags are never cleared, so a feature
/// listed again by a later version stays explored.
/// Main thread only.
class NewFeatureManager {
public:
    /// Created on first use for the running version ("CFBundleShortVersionString").
    static NewFeatureManager& sharedInstance();
    /// Replaces the shared instance (a different running version in tests); reset between tests.
    static void setSharedInstance(std::unique_ptr<NewFeatureManager> manager);

    explicit NewFeatureManager(QString appVersion);

    bool isFeatureExplored(const QString& featureId) const;
    /// Stores the explored flag; an empty id stores nothing.
    void userExploreFeature(const QString& featureId);
    /// The running version's feature ids; empty when the version lists none.
    QStringList currentVersionFeatureList() const;
    QString appVersion() const { return appVersion_; }

private:
    QString appVersion_;
    QHash<QString, QStringList> versionFeaturesDictionary_;
};
