#pragma once
#include "services/LaunchServices.h"

/// The launch services of the desktop build, the one place where start-up meets the outside
/// services:
/// - real: install attribution, the installation identifier followed by the remote-configuration
///   fetch, the issue-report service, the push-notification service and the push request queue
///   (with the first-start requests), the motion manager, the hearing-test store's user id;
/// - stand-ins until their subsystems exist: the cloud document database and the cloud client's
///   set-up and log level (the backend stand-in reads its settings on first use), the survey
///   handler (there is no survey);
/// - the navigation bars' look for every bar made (StyledNavigationController's), the progress
///   overlay's dismiss times, and the push registration's token and failure.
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
    /// Queued once per token with the push service (PushwooshTrackingService) while its remote
    /// switch is on; the queue sends it when an endpoint is set.
    void registerPushDeviceToken(const QByteArray& deviceToken) override;
    /// Logged.
    void reportPushRegistrationFailure(const QString& error) override;

    /// The token last queued for registration (hexadecimal).
    static constexpr auto kQueuedPushDeviceTokenKey = "pushDeviceTokenQueued";
};
