#include "startup/DesktopLaunchServices.h"

#include <QLoggingCategory>

#include "shell/DeviceMotionManager.h"
#include "services/PushwooshTrackingService.h"
#include "services/RemoteFeatureFlags.h"
#include "services/iAdAttributionService.h"
#include "shell/snmPushNotificationService.h"
#include "hearing/snmHearingTestFirebaseStoreService.h"
#include "platform/cloud/CloudInstallations.h"
#include "platform/cloud/IdentifierRedaction.h"
#include "platform/issuereport/IssueReportService.h"

Q_LOGGING_CATEGORY(lcLaunch, "sonarium.launch")

void DesktopLaunchServices::configureCloudBackend() {}

void DesktopLaunchServices::sendAttributionDataIfNeeded()
{
    iAdAttributionService::sendAttributionDataIfNeeded();
}

void DesktopLaunchServices::fetchInstallationIdentifierThenRemoteConfiguration()
{
    CloudInstallations::installationID([](const QString& identifier, const QString& error) {
        if (!error.isEmpty())
            qCWarning(lcLaunch).noquote() << QStringLiteral("Error fetching remote instance ID: %1").arg(error);
        else
            qCInfo(lcLaunch).noquote() << QStringLiteral("Remote instance ID token: %1").arg(redactedIdentifier(identifier));
        RemoteFeatureFlags::updateVariablesFromServer();
    });
}

void DesktopLaunchServices::startIssueReportService()
{
    IssueReportService::shared().start();
}

void DesktopLaunchServices::setCloudLogLevel(int) {}

void DesktopLaunchServices::queueFirstStartPushRequests()
{
    PushwooshTrackingService& queue = PushwooshTrackingService::sharedService();
    queue.addRequest(std::make_shared<PushwooshPostEventRequest>(PushwooshPostEventRequest::firstStartKey(), QVariantMap()));
    queue.addRequest(std::make_shared<PushwooshSetTagRequest>(QVariantMap{{PushwooshSetTagRequest::didTapHearingTest(), false}}));
}

void DesktopLaunchServices::styleNavigationBars() {}

void DesktopLaunchServices::configureDocumentDatabase() {}

void DesktopLaunchServices::createLongLivedServices()
{
    snmPushNotificationService::sharedService();
    PushwooshTrackingService::sharedService();  // sends what an earlier run left queued
    DeviceMotionManager::sharedManager();
}

void DesktopLaunchServices::installSurveyHandler() {}

void DesktopLaunchServices::requestHearingTestUserId()
{
    snmHearingTestFirebaseStoreService::firebaseUserId({});
}

void DesktopLaunchServices::setProgressOverlayDismissTimes(double, double) {}
