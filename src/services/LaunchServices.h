#pragma once
#include <QByteArray>
#include <QString>

/// The outside services the launch sequence starts, one operation per launch step that reaches
/// beyond the application shell. The desktop build wires the real ones and the stand-ins of the
/// services that later subsystems bring in DesktopLaunchServices, the one place they meet;
/// tests substitute a recording implementation. This base class starts nothing, for a process
/// that launches without registering the desktop's services.
/// Main thread only.
class LaunchServices {
public:
    virtual ~LaunchServices() = default;

    /// Step 1: the cloud backend client.
    virtual void configureCloudBackend() {}
    /// Step 2: install attribution, once per installation.
    virtual void sendAttributionDataIfNeeded() {}
    /// Step 3: asks for the installation identifier; its answer (or error) starts the
    /// remote-configuration fetch. The launch does not wait.
    virtual void fetchInstallationIdentifierThenRemoteConfiguration() {}
    /// Step 4: the issue-report and survey service.
    virtual void startIssueReportService() {}
    /// Step 6: the cloud backend client's log level.
    virtual void setCloudLogLevel(int /*level*/) {}
    /// Step 9 (first launch only): the push service's "First start" event and the hearing-test tag.
    virtual void queueFirstStartPushRequests() {}
    /// Step 15: the look of navigation bars.
    virtual void styleNavigationBars() {}
    /// Step 19: the cloud document database, without local persistence.
    virtual void configureDocumentDatabase() {}
    /// Step 20: the push-notification service and the motion manager.
    virtual void createLongLivedServices() {}
    /// Step 22: the issue-report service's survey-will-show handler.
    virtual void installSurveyHandler() {}
    /// Step 25: the hearing-test store's user identifier (signs in anonymously; answer ignored).
    virtual void requestHearingTestUserId() {}
    /// Step 26: the progress overlay's dismiss times, seconds.
    virtual void setProgressOverlayDismissTimes(double /*maximum*/, double /*minimum*/) {}

    // Not launch steps: the registration for pushes, whenever it answers.
    /// The device's push token, for the push service.
    virtual void registerPushDeviceToken(const QByteArray& /*deviceToken*/) {}
    /// Why the registration for pushes failed, for the push service.
    virtual void reportPushRegistrationFailure(const QString& /*error*/) {}
};
