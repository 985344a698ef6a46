/*
 * Implements the launch-service hooks for the desktop build, mostly by forwarding each hook to a
 * shared service's accessor or static call, and several hooks have empty bodies. The
 * remote-configuration fetch is chained behind the installation-identifier lookup. Push-token
 * registration keeps the last queued token in user defaults, so each distinct token is queued
 * once.
 */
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
#include "platform/foundation/UserDefaults.h"
#include "platform/issuereport/IssueReportService.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/ProgressOverlay.h"
#include "ui/StyledNavigationController.h"

Q_LOGGING_CATEGORY(lcLaunch, "sonarium.launch")

void DesktopLaunchServices::configureCloudBackend() {}

void DesktopLaunchServices::sendAttributionDataIfNeeded()
{
    iAdAttributionService::sendAttributionDataIfNeeded();
}

void DesktopLaunchServices::fetchInstallationIdentifierThenRemoteConfiguration()
{
    // The remote variables are updated in both branches, so a failed identifier lookup never holds
    // back the configuration fetch. The identifier is logged only after redaction.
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
    // Two requests: a first-start event with no attributes, and a tag recording that the hearing
    // test has not been tapped.
    queue.addRequest(std::make_shared<PushwooshPostEventRequest>(PushwooshPostEventRequest::firstStartKey(), QVariantMap()));
    queue.addRequest(std::make_shared<PushwooshSetTagRequest>(QVariantMap{{PushwooshSetTagRequest::didTapHearingTest(), false}}));
}

void DesktopLaunchServices::styleNavigationBars()
{
    // Every bar, also of a stack that does not style its own, starts with the application's look.
    NavigationBar::setDefaultLook(&StyledNavigationController::styleNavigationBar);
}

void DesktopLaunchServices::configureDocumentDatabase() {}

void DesktopLaunchServices::createLongLivedServices()
{
    // Each accessor is called only so that its service is constructed now rather than on first
    // use.
    snmPushNotificationService::sharedService();
    PushwooshTrackingService::sharedService();  // sends what an earlier run left queued
    DeviceMotionManager::sharedManager();
}

void DesktopLaunchServices::installSurveyHandler() {}

void DesktopLaunchServices::requestHearingTestUserId()
{
    snmHearingTestFirebaseStoreService::firebaseUserId({});
}

void DesktopLaunchServices::setProgressOverlayDismissTimes(double maximum, double minimum)
{
    ProgressOverlay::setDismissTimes(maximum, minimum);
}

void DesktopLaunchServices::registerPushDeviceToken(const QByteArray& deviceToken)
{
    // The queue keeps a request until it is sent, across restarts: a token queued once needs no
    // second request at the next launch.
    UserDefaults& store = UserDefaults::standard();
    // QByteArray::toHex gives lowercase hex pairs: bytes 0xAB 0x01 become "ab01", the form that is
    // stored and compared.
    const QString token = QString::fromLatin1(deviceToken.toHex());
    if (store.stringForKey(QString::fromLatin1(kQueuedPushDeviceTokenKey)) == token)
        return;
    // Returns before the token is stored, so with the switch off nothing is remembered, and a
    // later launch with the switch on queues the token.
    if (!RemoteFeatureFlags::pushwooshLogicEnabled()) {
        qCInfo(lcLaunch) << "Push device token not registered: the push service is switched off";
        return;
    }
    PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshRegisterDeviceRequest>(deviceToken));
    // Stored only after the request is queued. A later, different token no longer matches the
    // stored one and is queued again.
    store.setString(token, QString::fromLatin1(kQueuedPushDeviceTokenKey));
}

void DesktopLaunchServices::reportPushRegistrationFailure(const QString& error)
{
    qCWarning(lcLaunch).noquote() << "Registration for push notifications failed:" << error;
}
