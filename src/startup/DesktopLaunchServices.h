#pragma once
#include "services/LaunchServices.h"

/// The launch services of the desktop build, the one place where start-up meets the outside
/// services:
/// - real: install attribution, the installation identifier followed by the remote-configuration
///   fetch, the issue-report service, the push-notification service and the push request queue
///   (with the first-start requests), the motion manager, the hearing-test store's user id;
/// - stand-ins until their subsystems exist: the cloud document database and the cloud client's
///   set-up and log level (the backend stand-in reads its settings on first use), the survey
///   handler and the progress overlay's timing (neither has a survey or overlay timing to set),
///   and the navigation bars' look (every navigation stack styles its own bar).
/// Main thread only.
class DesktopLaunchServices : public LaunchServices {
public:
    void configureCloudBackend() override;
    void sendAttributionDataIfNeeded() override;
    void fetchInstallationIdentifierThenRemoteConfiguration() override;
    void startIssueReportService() override;
    void setCloudLogLevel(int level) override;
    void queueFirstStartPushRequests() override;
    void styleNavigationBars() override;
    void configureDocumentDatabase() override;
    void createLongLivedServices() override;
    void installSurveyHandler() override;
    void requestHearingTestUserId() override;
    void setProgressOverlayDismissTimes(double maximum, double minimum) override;
};
