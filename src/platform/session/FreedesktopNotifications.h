#pragma once
#include <QList>
#include <QObject>

#include <QString>

#include <functional>

/// The desktop's notification service, org.freedesktop.Notifications on the session bus: shows
/// a notification (title as summary, subtitle and body as body, the message sound when asked)
/// with one "default" action, which the desktop invokes when the notification is clicked, and
/// the caller's buttons, which it invokes by their keys.
///
/// It is built apart from the rest of the code (with Qt D-Bus); its interface names no D-Bus type.
///
/// A service that reads markup in notifications (capability "body-markup") gets the body with
/// "&", "<" and ">" escaped, so a body holding them is shown as written; the summary is plain
/// text by the notification standard and is never escaped. The capabilities are asked once,
/// before the first notification.
///
/// Without a session bus or a notification service on it, nothing is shown and the reason is
/// logged once per failure kind; callers carry on.
/// Main thread only.
class FreedesktopNotifications : public QObject {
    Q_OBJECT
public:
    static constexpr auto kService = "org.freedesktop.Notifications";
    static constexpr auto kPath = "/org/freedesktop/Notifications";
    static constexpr auto kInterface = "org.freedesktop.Notifications";
    static constexpr auto kApplicationName = "Sonarium";
    /// The key of the action the desktop invokes when a notification is clicked.
    static constexpr auto kDefaultActionKey = "default";

    /// `openActionLabel` labels the default action where the desktop shows actions as buttons.
    explicit FreedesktopNotifications(QString openActionLabel, QObject* parent = nullptr);

    /// A button beside the default action: the key actionInvoked() reports, and its label.
    struct Button {
        QString key;
        QString label;
    };

    /// Sends a notification of `summary` and `body`, with the message sound when `playSound`
    /// and `buttons` (keys other than kDefaultActionKey); `shown` receives the service's
    /// identifier for it, or 0 when it could not be shown. Never blocks.
    void notify(const QString& summary, const QString& body, bool playSound, const QList<Button>& buttons,
                std::function<void(quint32 serverId)> shown);
    /// Withdraws a shown notification.
    void close(quint32 serverId);

signals:
    void actionInvoked(quint32 serverId, const QString& actionKey);
    void notificationClosed(quint32 serverId, quint32 reason);

private slots:
    void onActionInvoked(uint serverId, const QString& actionKey);
    void onNotificationClosed(uint serverId, uint reason);

private:
    struct Waiting {
        QString summary;
        QString body;
        bool playSound = false;
        QList<Button> buttons;
        std::function<void(quint32 serverId)> shown;
    };

    bool ensureConnected();
    /// Asks the service whether it reads markup, then sends what waited for the answer.
    void askCapabilities();
    void send(const Waiting& notification);

    const QString openActionLabel_;
    bool subscribed_ = false;
    bool reportedNoBus_ = false;
    enum class Capabilities { Unknown, Asking, Known } capabilities_ = Capabilities::Unknown;
    bool readsMarkup_ = false;
    QList<Waiting> waitingForCapabilities_;
};
