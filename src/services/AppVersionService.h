#pragma once
#include <QString>

/// The application's version and build (from the bundled "Info.plist": "CFBundleShortVersionString"
/// and "CFBundleVersion") and whether they changed since the previous run. On creation it reads
/// the previous run's values ("AppVersionService.lastSavedVersion", "...lastSavedBuild") and at
/// once stores the current ones. Main thread only.
class AppVersionService {
public:
    static AppVersionService& sharedInstance();

    /// "N/A" when the bundle has none.
    QString currentVersionNumber() const;
    /// "N/A" when the bundle has none.
    QString currentBuildNumber() const;
    /// Empty on a first run.
    QString lastSavedVersion() const { return lastSavedVersion_; }
    QString lastSavedBuild() const { return lastSavedBuild_; }

    /// False on a first run.
    bool versionSameAsPreviousSession() const;
    bool buildSameAsPreviousSession() const;
    bool versionAndBuildSameAsPreviousSession() const;

private:
    AppVersionService();

    QString lastSavedVersion_;
    QString lastSavedBuild_;
};
