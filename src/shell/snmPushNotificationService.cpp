/*
 * Connects the program to user notifications and pushes. On construction it becomes the
 * notification center's delegate, caches the current authorization status and opens the push
 * channel, whose token or failure goes to the application delegate. A payload from the channel may
 * open a store page and is turned into a shown notification carrying a push marker in its user
 * info. When the user answers a notification, buttons of pushed notifications go to the
 * application delegate. Other answers are logged to analytics and turned into a deep-link parser
 * on the root screen. Permission requests run through registerForRemoteNotificationFrom, then
 * askForPermission, with one of two flows chosen by a remote flag.
 */
#include "shell/snmPushNotificationService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>

#include "services/FirstStartNotificationManager.h"
#include "services/LocalNotificationModel.h"
#include "services/RemoteFeatureFlags.h"
#include "services/RouterIdentifier.h"
#include "services/Utils.h"
#include "shell/snmAppDelegate.h"
#include "services/snmDeepLinkParser.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/StoredValue.h"
#include "platform/push/PushChannel.h"
#include "platform/registry/SharedInstance.h"
#include "platform/views/Window.h"

Q_LOGGING_CATEGORY(lcPushService, "sonarium.push")

namespace {

/// The payload's custom data "u" parsed, when it is the JSON text of an object; else the payload.
QVariantMap withCustomData(const QVariantMap& payload)
{
    // A missing custom data entry, or one that is not text, leaves the payload as it is.
    const QVariant customData = payload.value(QString::fromLatin1(snmPushNotificationService::kCustomDataKey));
    if (customData.typeId() != QMetaType::QString)
        return payload;
    const QJsonDocument parsed = QJsonDocument::fromJson(customData.toString().toUtf8());
    // Text that is not a JSON object (an array, a number or invalid JSON) also keeps the payload.
    // A parsed object replaces the whole map, so the result holds only the parsed keys. For
    // example, "u" holding {"r":3} gives a map with just r = 3.
    return parsed.isObject() ? parsed.object().toVariantMap() : payload;
}

/// Title and body of a payload's "aps" "alert" (a text is the body).
NotificationContent contentOfPayload(const QVariantMap& payload)
{
    NotificationContent content;
    const QVariantMap aps = payload.value(QStringLiteral("aps")).toMap();
    const QVariant alert = aps.value(QStringLiteral("alert"));
    // An alert given as a map supplies title and body. Any other alert becomes the body as text,
    // and a missing alert leaves the body empty.
    if (alert.typeId() == QMetaType::QVariantMap) {
        content.title = alert.toMap().value(QStringLiteral("title")).toString();
        content.body = alert.toMap().value(QStringLiteral("body")).toString();
    } else {
        content.body = alert.toString();
    }
    // A payload comes from outside: JSON keeps true apart from 1, and only a number is a badge.
    if (StoredValue::isNumber(aps.value(QStringLiteral("badge")), StoredValue::Booleans::Exclude))
        content.badge = aps.value(QStringLiteral("badge")).toInt();
    // Any "sound" key, whatever its value, plays the default sound.
    content.playsDefaultSound = aps.contains(QStringLiteral("sound"));
    // Buttons with an empty identifier, or with the default or dismiss identifier, are dropped.
    // didReceiveNotificationResponse treats the default identifier as a tap on the notification
    // itself.
    for (const QVariant& button : payload.value(QStringLiteral("actions")).toList()) {
        const QVariantMap fields = button.toMap();
        const NotificationAction action{fields.value(QStringLiteral("identifier")).toString(), fields.value(QStringLiteral("title")).toString()};
        if (!action.identifier.isEmpty() && action.identifier != QLatin1String(NotificationResponse::kDefaultActionIdentifier) &&
            action.identifier != QLatin1String(NotificationResponse::kDismissActionIdentifier))
            content.actions.append(action);
    }
    content.userInfo = payload;
    // The marker is what didReceiveNotificationResponse uses to tell a pushed notification from a
    // local one.
    content.userInfo.insert(QString::fromLatin1(snmPushNotificationService::kPushMessageKey), QStringLiteral("1"));
    return content;
}

// Holds the registered opener; it is empty until setStorePageOpener is called, and openStorePage
// checks for that.
snmPushNotificationService::StorePageOpener& storePageOpenerSlot()
{
    static snmPushNotificationService::StorePageOpener opener;
    return opener;
}

/// A positive store identifier from a payload's "appid" (a number or a text of digits), or 0.
qint64 storeIdentifierOfPayload(const QVariant& value)
{
    // toLongLong accepts a number or a text of digits. Text that does not parse, zero and negative
    // values all give 0, which callers read as no identifier.
    bool isNumber = false;
    const qint64 appId = value.toLongLong(&isNumber);
    return isNumber && appId > 0 ? appId : 0;
}

}  // namespace

void snmPushNotificationService::setStorePageOpener(StorePageOpener opener)
{
    storePageOpenerSlot() = std::move(opener);
    // A reset of the shared instances empties the slot, so a registered opener does not outlive
    // that reset.
    SharedInstances::registerReset([] { storePageOpenerSlot() = {}; });
}

// Notification identifiers without a router identifier that still route to the hearing test.
const QStringList& snmPushNotificationService::hearingTestIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("HearingTestLocalNotification"),
                                         QStringLiteral("kHearingTestOneMonthReminderNotification"),
                                         QStringLiteral("kHearingTest3DaysQuestionNotification"),
                                         QStringLiteral("kHearingTest14DaysQuestionNotification"),
                                         QStringLiteral("kHearingTest30DaysQuestionNotification")};
    return identifiers;
}

snmPushNotificationService& snmPushNotificationService::sharedService()
{
    // Built on first use with the current notification center and the channel's default server
    // path.
    return SharedInstance<snmPushNotificationService>::get(
        [] { return new snmPushNotificationService(UserNotificationCenter::current(), PushChannel::defaultServerPath()); });
}

snmPushNotificationService::snmPushNotificationService(UserNotificationCenter& center, const QString& pushChannelPath,
                                                       QObject* parent)
    : QObject(parent), center_(&center), pushNotificationSettings_(snmPushNotificationSettings::loadOrCreate())
{
    // Set before anything else so that presentation and response callbacks reach this object.
    center_->setDelegate(this);
    // The settings answer may come back later; the guard drops it if the service is gone by then.
    QPointer<snmPushNotificationService> self(this);
    center_->getNotificationSettings([self](NotificationAuthorizationStatus status) {
        if (self)
            self->setPushRequestStatus(int(status));
    });
    // The channel is a child of the service, so it is destroyed with it and the raw this in its
    // callback is not used afterwards.
    pushChannel_ = new PushChannel(pushChannelPath, [this](const QVariantMap& payload) { didReceiveRemoteNotification(payload); }, this);
    // The open channel is this installation's registration for pushes: its token, or why it
    // failed, goes to the application delegate as the platform's registration would.
    snmAppDelegate& application = snmAppDelegate::sharedDelegate();
    if (pushChannel_->open())
        application.didRegisterForRemoteNotificationsWithDeviceToken(pushChannel_->deviceToken());
    else
        application.didFailToRegisterForRemoteNotificationsWithError(
            QStringLiteral("the push channel cannot listen at %1").arg(pushChannel_->serverPath()));
}

snmPushNotificationService::~snmPushNotificationService()
{
    // The delegate is cleared only while it is still this service, so a delegate set later by
    // other code is left in place.
    if (center_ && center_->delegate() == this)
        center_->setDelegate(nullptr);
}

void snmPushNotificationService::registerForRemoteNotificationFrom(const QString& source, std::function<void(int)> completion,
                                                                   std::function<void()> willShowPopup)
{
    if (!center_)
        return;
    const QVariantMap sourceProperties{{QStringLiteral("sourceViewId"), source}};
    // The first request ever, across runs, is logged once under the "firstRequestPush" key.
    if (Utils::checkIfFirstTimeAndPutKeyIfSo(QStringLiteral("firstRequestPush")))
        snmEventTracer::addAmplitudeEvent(QStringLiteral("Show System Push Access Request"), sourceProperties);
    QPointer<snmPushNotificationService> self(this);
    center_->getNotificationSettings([self, completion, willShowPopup, sourceProperties](NotificationAuthorizationStatus status) {
        if (!self)
            return;
        // A status already decided is cached and returned without prompting; willShowPopup is not
        // called then.
        if (status != NotificationAuthorizationStatus::NotDetermined) {
            self->setPushRequestStatus(int(status));
            if (completion)
                completion(int(status));
            return;
        }
        if (willShowPopup)
            willShowPopup();
        snmEventTracer::addAmplitudeEvent(QStringLiteral("Show System Push Access Request New"), sourceProperties);
        self->askForPermission(completion);
    });
}

void snmPushNotificationService::askForPermission(const std::function<void(int)>& completion)
{
    if (!center_)
        return;
    QPointer<snmPushNotificationService> self(this);
    // With the flag on, the granted answer is ignored and the status is read back from the
    // settings. The choice is always reported, and the completion gets the read status. In the
    // other flow the status comes from the answer alone.
    if (RemoteFeatureFlags::pushwooshLogicEnabled()) {
        // The push service registers for pushes and asks; the answer is read back from the settings.
        center_->requestAuthorization([self, completion](bool) {
            if (!self || !self->center_)
                return;
            self->center_->getNotificationSettings([self, completion](NotificationAuthorizationStatus status) {
                if (!self)
                    return;
                self->reportPermission(status == NotificationAuthorizationStatus::Authorized);
                self->setPushRequestStatus(int(status));
                if (completion)
                    completion(int(status));
            });
        });
        return;
    }
    center_->requestAuthorization([self, completion](bool granted) {
        if (!self)
            return;
        self->setPushRequestStatus(granted ? Authorized : Denied);
        // Without a completion, only the status is stored: first-start notifications are not added
        // and the choice is not reported.
        if (!completion)
            return;
        if (granted)
            FirstStartNotificationManager::addFirstStartNotificationsList();
        self->reportPermission(granted);
        // Passes the status just stored: Authorized when granted, Denied otherwise.
        completion(self->pushRequestStatus());
    });
}

void snmPushNotificationService::reportPermission(bool granted)
{
    snmEventTracer::setAmplitudeUserProperties(
        {{QStringLiteral("permPush"), granted ? QStringLiteral("granted") : QStringLiteral("not_granted")}});
    snmEventTracer::addAmplitudeEvent(granted ? QStringLiteral("Push Granted") : QStringLiteral("Push Denied"));
}

void snmPushNotificationService::handlePushNotificationWithUserInfo(const QVariantMap& userInfo, const QString& requestIdentifier)
{
    Window* window = snmAppDelegate::sharedDelegate().window();
    ViewController* root = window ? window->rootViewController() : nullptr;
    // Local-format identifiers lose their timestamp so they can match fixed names such as those in
    // hearingTestIdentifiers.
    const QString identifier = LocalNotificationModel::identifierIsLocalFormat(requestIdentifier)
                                   ? LocalNotificationModel::identifierWithoutTimestamp(requestIdentifier)
                                   : requestIdentifier;
    snmEventTracer::sendUserProperty(identifier, QStringLiteral("openedNotification"));

    auto* linked = dynamic_cast<snmDeepLinkedViewController*>(root);
    // Routing needs the root screen to be a snmDeepLinkedViewController. Otherwise the opening is
    // only logged, with deepLink set to "Failed".
    if (!linked) {
        qCInfo(lcPushService).noquote() << "Opened notification" << identifier << "not routed: no screen takes it yet";
        snmEventTracer::addAmplitudeEvent(QStringLiteral("Open from notification"),
                                          {{QStringLiteral("type"), QStringLiteral("someNotification")},
                                           {QStringLiteral("subtype"), identifier},
                                           {QStringLiteral("deepLink"), QStringLiteral("Failed")}});
        return;
    }
    const QVariant routerId = userInfo.value(QString::fromLatin1(RouterIdentifier::kRouterIdUserInfoKey));
    // A numeric router identifier chooses the route. When an analytics identifier is present, the
    // notification counts as a push (is_local "false"); without one it counts as local.
    if (StoredValue::isNumber(routerId, StoredValue::Booleans::Exclude)) {  // a pushed true is no route
        const int route = routerId.toInt();
        snmEventTracer::addEvent(QStringLiteral("OpenedWith_%1").arg(identifier));
        QVariantMap properties{{QStringLiteral("type"), RouterIdentifier::typeString(route)}};
        const QString amplitudeKey = QString::fromLatin1(RouterIdentifier::kAmplitudeIdUserInfoKey);
        if (userInfo.contains(amplitudeKey)) {
            properties.insert(QStringLiteral("notification_amplitude_id"), userInfo.value(amplitudeKey));
            properties.insert(QStringLiteral("is_local"), QStringLiteral("false"));
        } else {
            properties.insert(QStringLiteral("is_local"), QStringLiteral("true"));
        }
        const QString urlKey = QString::fromLatin1(RouterIdentifier::kUrlUserInfoKey);
        if (userInfo.contains(urlKey))
            properties.insert(QStringLiteral("article_url"), userInfo.value(urlKey));
        snmEventTracer::addAmplitudeEvent(QStringLiteral("local_notification_opened"), properties);
        linked->setDeepLinkParser(snmDeepLinkParserFabric::parserForRouterId(route, userInfo));
    } else if (hearingTestIdentifiers().contains(identifier)) {
        snmEventTracer::addEvent(QStringLiteral("OpenedWith_%1").arg(identifier));
        snmEventTracer::addAmplitudeEvent(QStringLiteral("Open from notification"),
                                          {{QStringLiteral("type"), QStringLiteral("HearingTestLocalNotification")},
                                           {QStringLiteral("subtype"), identifier}});
        linked->setDeepLinkParser(snmDeepLinkParserFabric::parserForRouterId(RouterIdentifier::hearingTest, {}));
    } else {
        snmEventTracer::addAmplitudeEvent(QStringLiteral("Open from notification"),
                                          {{QStringLiteral("type"), QStringLiteral("someNotification")},
                                           {QStringLiteral("subtype"), identifier}});
    }
}

void snmPushNotificationService::didReceiveRemoteNotification(const QVariantMap& payload)
{
    qCInfo(lcPushService) << "received";
    // The store page opens on receipt, before and regardless of the notification being shown.
    if (payload.contains(QStringLiteral("appid")))
        openStorePage(payload.value(QStringLiteral("appid")));
    NotificationRequest request;
    // A fresh UUID gives each push its own request identifier.
    request.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.content = contentOfPayload(payload);
    // Without a notification center the payload is not shown; an error from the center is only
    // logged.
    if (center_)
        center_->addNotificationRequest(request, [](const QString& error) {
        if (!error.isEmpty())
            qCWarning(lcPushService).noquote() << "Push not shown:" << error;
    });
}

void snmPushNotificationService::openStorePage(const QVariant& appIdValue)
{
    const qint64 appId = storeIdentifierOfPayload(appIdValue);
    if (appId == 0) {
        qCWarning(lcPushService) << "Push names no usable store identifier, no store page opened:" << appIdValue;
        return;
    }
    // An unset opener is logged instead of called.
    if (const StorePageOpener& opener = storePageOpenerSlot())
        opener(appId);
    else
        qCWarning(lcPushService) << "No store page opener registered for application" << appId;
}

// Every delivered notification, local or pushed, is shown as a banner while the program is in
// front.
void snmPushNotificationService::willPresentNotification(const DeliveredNotification&,
                                                         std::function<void(NotificationPresentation)> completionHandler)
{
    // A desktop user works in other windows while the meter runs: show it while in front too.
    completionHandler(NotificationPresentation::Banner);
}

void snmPushNotificationService::didReceiveNotificationResponse(const NotificationResponse& response,
                                                                std::function<void()> completionHandler)
{
    // A copy, because a pushed notification's user info may be replaced by its parsed custom data
    // below.
    QVariantMap userInfo = response.notification.request.content.userInfo;
    const bool pushed = userInfo.contains(QString::fromLatin1(kPushMessageKey));
    // This path hands the completion handler to the application delegate and does not call it
    // here.
    if (pushed && response.actionIdentifier != QLatin1String(NotificationResponse::kDefaultActionIdentifier)) {
        // A button of a pushed notification, whichever it is.
        snmAppDelegate::sharedDelegate().handleActionWithIdentifier(response.actionIdentifier, userInfo, completionHandler);
        return;
    }
    // Only pushed notifications carry custom data to unpack; local ones keep their user info.
    if (pushed)
        userInfo = withCustomData(userInfo);
    handlePushNotificationWithUserInfo(userInfo, response.notification.request.identifier);
    // Called after routing, so the completion runs only once the deep-link parser is set.
    completionHandler();
}
