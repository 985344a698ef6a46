#pragma once
#include <QString>

/// The outside services the launch sequence starts, one operation per launch step that reaches
/// beyond the application shell. The desktop build wires the real ones and the stand-ins of the
/// services that later subsystems bring in DesktopLaunchServices, the one place they meet;
/// tests substitute a recording implementation.
/// Main thread only.
class LaunchServices {
public:
    virtual ~LaunchServices() = default;

    /// Step 1: the cloud backend client.
    virtual void configureCloudBackend() = 0;
    /// Step 2: install attribution, once per installation.
    virtual void sendAttributionDataIfNeeded() = 0;
    /// Step 3: asks for the installation identifier; its answer (or error) starts the
    /// remote-configuration fetch. The launch does not wait.
    virtual void fetchInstallationIdentifierThenRemoteConfiguration() = 0;
    /// Step 4: the issue-report and survey service.
    virtual void startIssueReportService() = 0;
    /// Step 6: the cloud backend client's log level.
    virtual void setCloudLogLevel(int level) = 0;
    /// Step 9 (first launch only): the push service's "First start" event and the hearing-test tag.
    virtual void queueFirstStartPushRequests() = 0;
    /// Step 15: the look of navigation bars.
    virtual void styleNavigationBars() = 0;
    /// Step 19: the cloud document database, without local persistence.
    virtual void configureDocumentDatabase() = 0;
    /// Step 20: the push-notification service and the motion manager.
    virtual void createLongLivedServices() = 0;
    /// Step 22: the issue-report service's survey-will-show handler.
    virtual void installSurveyHandler() = 0;
    /// Step 25: the hearing-test store's user identifier (signs in anonymously; answer ignored).
    virtual void requestHearingTestUserId() = 0;
    /// Step 26: the progress overlay's dismiss times, seconds.
    virtual void setProgressOverlayDismissTimes(double maximum, double minimum) = 0;
};
