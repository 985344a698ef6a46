#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/notifications/NotificationRequest.h"
#include "platform/notifications/NotificationStateFile.h"

class FreedesktopNotifications;

/// Told about notifications that come due while the application is in front, and about the
/// user's answers to delivered ones. Called on the main thread.
class UserNotificationCenterDelegate {
public:
    virtual ~UserNotificationCenterDelegate() = default;
    /// A notification came due while the application is active: answer (once) whether to show
    /// it. Without a delegate it is not shown.
    virtual void willPresentNotification(const DeliveredNotification& notification,
                                         std::function<void(NotificationPresentation)> completionHandler)
    {
        Q_UNUSED(notification);
        completionHandler(NotificationPresentation::None);
    }
    /// The user clicked a delivered notification (the window has been brought to the front).
    /// Call `completionHandler` once the response is handled.
    virtual void didReceiveNotificationResponse(const NotificationResponse& response,
                                                std::function<void()> completionHandler)
    {
        Q_UNUSED(response);
        completionHandler();
    }
};

/// Asks the user whether the application may send notifications. Main thread.
class NotificationAuthorizationPrompt {
public:
    virtual ~NotificationAuthorizationPrompt() = default;
    /// Shows the question; `answer` runs once on the main thread with the user's choice.
    virtual void askForAuthorization(std::function<void(bool granted)> answer) = 0;
};

/// The desktop's stand-in for the phone's notification centre, through which every local
/// notification of the application goes.
///
/// - Requests are added, replaced (same identifier) and withdrawn by identifier; the pending
///   list and the authorisation are stored (NotificationStateFile), so pending requests outlive
///   the process. A request that came due while the application was not running is delivered
///   shortly after the centre is made at the next start (a repeating one once, then it goes on);
///   of a series (NotificationContent::threadIdentifier) only the latest is shown, and none
///   more than a day late.
/// - Due notifications are shown through the desktop's notification service
///   (FreedesktopNotifications), when the user has allowed notifications; while the application
///   is active the delegate decides. A badge in the content becomes the application's badge.
/// - A click on a shown notification brings the window to the front and reaches the delegate
///   as a response with the default action, as a tap would on a phone; a click on one of the
///   content's action buttons does the same with that action's identifier.
/// - The authorisation is asked once through the registered prompt and then stored.
///
/// Threads: addNotificationRequest(), getPendingNotificationRequests(),
/// removePendingNotificationRequests(), removeAllPendingNotificationRequests(),
/// requestAuthorization() and getNotificationSettings() may be called from any thread; the work
/// runs on the main thread in call order and every completion runs on the main thread.
/// Everything else is main thread only; current() is first called on the main thread (start-up).
class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    using AddCompletion = std::function<void(const QString& error)>;  ///< error empty on success
    using PendingCompletion = std::function<void(const QList<NotificationRequest>&)>;

    /// The application's centre over NotificationStateFile::defaultPath().
    static UserNotificationCenter& current();

    /// The prompt requestAuthorization() shows (start-up registers one). Main thread.
    static void setAuthorizationPrompt(std::shared_ptr<NotificationAuthorizationPrompt> prompt);
    /// The clock due dates are measured against (default: the system clock). Tests only.
    static void setClockForTesting(std::function<QDateTime()> clock);
    static QDateTime now();

    explicit UserNotificationCenter(const QString& stateFilePath, QObject* parent = nullptr);
    ~UserNotificationCenter() override;

    // Any thread; see above.
    void addNotificationRequest(const NotificationRequest& request, AddCompletion completion = {});
    void getPendingNotificationRequests(PendingCompletion completion);
    void removePendingNotificationRequests(const QStringList& identifiers);
    void removeAllPendingNotificationRequests();
    /// Not determined: shows the prompt and stores the answer. Otherwise answers at once
    /// whether notifications are allowed.
    void requestAuthorization(std::function<void(bool granted)> completion);
    void getNotificationSettings(std::function<void(NotificationAuthorizationStatus)> completion);

    // Main thread.
    /// Held weakly: it must outlive the centre or be cleared.
    void setDelegate(UserNotificationCenterDelegate* delegate) { delegate_ = delegate; }
    UserNotificationCenterDelegate* delegate() const { return delegate_; }
    /// The pending requests in the order they were added; their triggers carry the scheduled
    /// fire dates.
    QList<NotificationRequest> pendingNotificationRequests() const { return pending_; }
    NotificationAuthorizationStatus authorizationStatus() const { return authorizationStatus_; }
    /// Stores an answer given elsewhere (tests, a settings switch of the desktop).
    void setAuthorizationStatus(NotificationAuthorizationStatus status);
    /// Delivers every pending request whose fire date has come (by now()). The centre calls it
    /// itself from its timer; tests on a fake clock call it after moving the clock.
    void deliverDueNotifications();

private:
    void addOnMainThread(NotificationRequest request, const AddCompletion& completion);
    void removeOnMainThread(const QStringList& identifiers);
    void deliver(const NotificationRequest& request);
    void show(const DeliveredNotification& notification);
    void onActionInvoked(quint32 serverId, const QString& actionKey);
    void save();
    void armTimer();

    NotificationStateFile stateFile_;
    NotificationAuthorizationStatus authorizationStatus_ = NotificationAuthorizationStatus::NotDetermined;
    QList<NotificationRequest> pending_;
    QHash<quint32, DeliveredNotification> shown_;  // by the desktop service's identifier
    FreedesktopNotifications* desktop_ = nullptr;
    UserNotificationCenterDelegate* delegate_ = nullptr;
    QTimer dueTimer_;
    bool prompting_ = false;
    QList<std::function<void(bool)>> waitingForAnswer_;
};
