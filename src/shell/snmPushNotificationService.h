#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <functional>

#include "services/snmPushNotificationSettings.h"
#include "platform/notifications/UserNotificationCenter.h"

class PushChannel;

/// The one object through which the application asks for notification permission and through
/// which every opened notification, local or pushed, is routed to its screen.
///
/// - It is the notification centre's delegate: a notification clicked on the desktop reaches
///   handlePushNotificationWithUserInfo() (a pushed one with its custom data "u" decoded), which
///   turns the router identifier into a deep-link parser for the window's root screen. While the
///   application is in front, due notifications are shown all the same.
/// - Push payloads arrive on the desktop push channel (PushChannel): each is shown as a
///   notification whose click routes like any other; a click on one of its action buttons
///   goes to the application delegate's handleActionWithIdentifier() instead. Opening the
///   channel at creation is the registration for pushes: the delegate receives the channel's
///   device token, or the failure.
/// - registerForRemoteNotificationFrom() runs the permission flow and starts the first-start
///   series of local notifications when permission is granted.
///
/// Threads: sharedService() and every member on the main thread, except pushRequestStatus() and
/// setPushRequestStatus(), which any thread may call. Completions run on the main thread.
class snmPushNotificationService : public QObject, public UserNotificationCenterDelegate {
    Q_OBJECT
public:
    /// Authorisation statuses, as pushRequestStatus() codes them.
    enum Status { NotDetermined = 0, Denied = 1, Authorized = 2, Provisional = 3, Ephemeral = 4 };

    /// The hearing-test notifications routed to the hearing test without a router identifier.
    static const QStringList& hearingTestIdentifiers();
    /// Marks a payload that came through the push channel, as the push service marks its messages.
    static constexpr auto kPushMessageKey = "pw_msg";
    /// The key of a push message's custom data: a JSON text.
    static constexpr auto kCustomDataKey = "u";

    /// Made at launch (which also opens the push channel); lives for the process.
    static snmPushNotificationService& sharedService();

    snmPushNotificationService(UserNotificationCenter& center, const QString& pushChannelPath, QObject* parent = nullptr);
    ~snmPushNotificationService() override;

    /// The permission flow. `completion(status)` receives the resulting authorisation status;
    /// `willShowPopup` runs just before the question is shown, only when the status was not yet
    /// determined. `source` names the asking screen for the events ("" when empty).
    void registerForRemoteNotificationFrom(const QString& source, std::function<void(int status)> completion,
                                           std::function<void()> willShowPopup);

    /// Routes an opened notification with user info `userInfo` and request identifier
    /// `identifier` (see the class comment).
    void handlePushNotificationWithUserInfo(const QVariantMap& userInfo, const QString& identifier);

    /// Shows a push payload as a desktop notification; its click routes by the payload. A payload
    /// naming another application ("appid", a positive store identifier) also opens that
    /// application's store page at once.
    void didReceiveRemoteNotification(const QVariantMap& payload);

    /// Opens the store page of the application with a numeric store identifier.
    using StorePageOpener = std::function<void(qint64 appId)>;
    /// The promotion registers its opener at start-up. Main thread.
    static void setStorePageOpener(StorePageOpener opener);

    int pushRequestStatus() const { return pushRequestStatus_.load(); }
    void setPushRequestStatus(int status) { pushRequestStatus_.store(status); }
    snmPushNotificationSettings& pushNotificationSettings() { return pushNotificationSettings_; }

    // UserNotificationCenterDelegate
    void willPresentNotification(const DeliveredNotification& notification,
                                 std::function<void(NotificationPresentation)> completionHandler) override;
    void didReceiveNotificationResponse(const NotificationResponse& response, std::function<void()> completionHandler) override;

private:
    void askForPermission(const std::function<void(int)>& completion);
    void reportPermission(bool granted);
    void openStorePage(const QVariant& appIdValue);

    QPointer<UserNotificationCenter> center_;
    snmPushNotificationSettings pushNotificationSettings_;
    std::atomic<int> pushRequestStatus_{NotDetermined};
    PushChannel* pushChannel_ = nullptr;
};
