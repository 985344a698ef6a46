#pragma once
// A desktop notification service of the tests' own on the private session bus
// (PrivateSessionBus.h), run as a process (recording-notification-server.py): it owns
// org.freedesktop.Notifications, records every notification it is sent, and plays the user by
// invoking a notification's action. Main thread only; one at a time.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

class RecordingNotificationServer {
public:
    struct Shown {
        quint32 id = 0;
        QString appName;
        QString summary;
        QString body;
        QStringList actions;  ///< key, label, key, label, ...
        QVariantMap hints;
    };

    /// Whether the service announces the capability "body-markup" (most desktops do).
    enum class Markup { PlainText, ReadsBodyMarkup };

    /// Starts the service and waits until it owns its name.
    explicit RecordingNotificationServer(Markup markup = Markup::PlainText);
    ~RecordingNotificationServer();
    RecordingNotificationServer(const RecordingNotificationServer&) = delete;
    RecordingNotificationServer& operator=(const RecordingNotificationServer&) = delete;

    /// True once the service owns org.freedesktop.Notifications; else errorText() says why not.
    bool isRegistered() const { return registered_; }
    QString errorText() const { return error_; }
    /// The notifications received so far (the event loop must run for new ones to arrive).
    QList<Shown> shown() const { return shown_; }
    /// Plays a click on notification `id` ("default" is the click on its body): the service
    /// emits ActionInvoked and then NotificationClosed with reason 2 (dismissed by the user).
    void invokeAction(quint32 id, const QString& actionKey = QStringLiteral("default"));

private:
    void readEvents();

    QProcess process_;
    QByteArray pending_;
    bool registered_ = false;
    QString error_;
    QList<Shown> shown_;
};
