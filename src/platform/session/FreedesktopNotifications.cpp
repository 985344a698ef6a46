/*
 * Talks to the desktop notification service over the session D-Bus. notify() parks each
 * notification until the service's capabilities are known; send() then makes an asynchronous
 * Notify call and reports the server's id, or 0 on failure, through the shown callback. The first
 * connected call subscribes to ActionInvoked and NotificationClosed, which come back out as this
 * object's signals. close() withdraws a shown notification by its id.
 */
#include "platform/session/FreedesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcDesktopNotifications, "sonarium.notifications.desktop")

namespace {

// The freedesktop.org sound theme's name for a new message.
constexpr auto kMessageSoundName = "message-new-instant";
// Let the desktop decide how long the notification stays.
constexpr int kServerDefaultTimeout = -1;

}  // namespace

FreedesktopNotifications::FreedesktopNotifications(QString openActionLabel, QObject* parent)
    : QObject(parent), openActionLabel_(std::move(openActionLabel))
{
}

// The bus is checked on every call. A missing bus is warned about only once but fails each call,
// and a failed subscription is tried again on the next call even though the bus counts as
// connected.
bool FreedesktopNotifications::ensureConnected()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (!reportedNoBus_)
            qCWarning(lcDesktopNotifications).noquote() << "No session bus: notifications are not shown ("
                                                        << bus.lastError().message() << ")";
        reportedNoBus_ = true;
        return false;
    }
    if (!subscribed_) {
        const QString service = QString::fromLatin1(kService);
        const QString path = QString::fromLatin1(kPath);
        const QString interface = QString::fromLatin1(kInterface);
        subscribed_ = bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                                  SLOT(onActionInvoked(uint, QString)))
                      && bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                                     SLOT(onNotificationClosed(uint, uint)));
        if (!subscribed_)
            qCWarning(lcDesktopNotifications) << "Cannot follow clicks on notifications:" << bus.lastError().message();
    }
    return true;
}

void FreedesktopNotifications::notify(const QString& summary, const QString& body, bool playSound,
                                      const QList<Button>& buttons, std::function<void(quint32)> shown)
{
    // With no bus the shown callback still runs, with id 0, so the caller's bookkeeping completes.
    if (!ensureConnected()) {
        if (shown)
            shown(0);
        return;
    }
    Waiting notification{summary, body, playSound, buttons, std::move(shown)};
    // Both Unknown and Asking park the notification, and askCapabilities() queries only from
    // Unknown, so several notify() calls made before the answer share one GetCapabilities call.
    if (capabilities_ != Capabilities::Known) {
        waitingForCapabilities_.append(std::move(notification));
        askCapabilities();
        return;
    }
    send(notification);
}

void FreedesktopNotifications::askCapabilities()
{
    if (capabilities_ != Capabilities::Unknown)
        return;
    capabilities_ = Capabilities::Asking;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<QStringList> reply = *finished;
        finished->deleteLater();
        // After an error the state returns to Unknown, so the next notify() asks again, while the
        // notifications parked now are sent as plain text.
        if (reply.isError()) {
            // Without an answer the service is taken as plain text; the notification call
            // itself reports a missing service.
            qCDebug(lcDesktopNotifications) << "No notification capabilities:" << reply.error().message();
            capabilities_ = Capabilities::Unknown;
            readsMarkup_ = false;
        } else {
            capabilities_ = Capabilities::Known;
            readsMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
        }
        // The queue is emptied before sending, so the loop works on a taken copy.
        const QList<Waiting> waiting = std::exchange(waitingForCapabilities_, {});
        for (const Waiting& entry : waiting)
            send(entry);
    });
}

void FreedesktopNotifications::send(const Waiting& notification)
{
    const QString& summary = notification.summary;
    const QString& body = notification.body;
    const bool playSound = notification.playSound;
    std::function<void(quint32)> shown = notification.shown;
    // Only the body may carry markup; the summary is always plain text, so it is never escaped.
    const QString bodyText = readsMarkup_ ? body.toHtmlEscaped() : body;
    QVariantMap hints;
    // desktop-entry lets the service match the notification to the application's desktop file.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("sonarium"));
    if (playSound)
        hints.insert(QStringLiteral("sound-name"), QString::fromLatin1(kMessageSoundName));
    // The default action always comes first with the open label, and any button reusing the
    // default key is dropped, so a click on the body and a button never share a key; actions go
    // out as key and label pairs.
    QStringList actions{QString::fromLatin1(kDefaultActionKey), openActionLabel_};
    for (const Button& button : notification.buttons)
        if (button.key != QLatin1String(kDefaultActionKey))
            actions << button.key << button.label;

    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("Notify"));
    // Notify's arguments in the specification's order: application name, replaces-id 0 for a new
    // notification, no icon, summary, body, actions, hints and the expire time-out.
    call << QString::fromLatin1(kApplicationName) << quint32(0) << QString() << summary << bodyText
         << actions << hints << kServerDefaultTimeout;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // The handler runs in this object's thread when the service answers. An error reports id 0 and
    // a success reports the server's id, so shown learns of both outcomes.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [shown = std::move(shown)](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<quint32> reply = *finished;
        finished->deleteLater();
        if (reply.isError()) {
            qCWarning(lcDesktopNotifications).noquote() << "The desktop did not show a notification:" << reply.error().name()
                                                        << reply.error().message();
            if (shown)
                shown(0);
            return;
        }
        if (shown)
            shown(reply.value());
    });
}

void FreedesktopNotifications::close(quint32 serverId)
{
    // Id 0 stands for a notification that was never shown, so there is nothing to close; the reply
    // to the close call is not awaited.
    if (serverId == 0 || !ensureConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                       QString::fromLatin1(kInterface), QStringLiteral("CloseNotification"));
    call << serverId;
    QDBusConnection::sessionBus().asyncCall(call);
}

void FreedesktopNotifications::onActionInvoked(uint serverId, const QString& actionKey)
{
    emit actionInvoked(serverId, actionKey);
}

void FreedesktopNotifications::onNotificationClosed(uint serverId, uint reason)
{
    emit notificationClosed(serverId, reason);
}
