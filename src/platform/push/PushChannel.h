#pragma once
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class WatchSessionServer;

/// The desktop stand-in of the push-notification channel: a local socket in the user's runtime
/// folder ("sonarium-push.sock"), reachable by this user only. A sender (a desktop tool, a test)
/// writes one JSON object per line, each one push payload as the push service would deliver it:
///
///   {"aps": {"alert": {"title": "...", "body": "..."}, "badge": 1},
///    "u": "{\"kRouterIdUserInfoKey\": 5}",
///    "actions": [{"identifier": "measure", "title": "Measure now"}]}
///
/// ("actions", optional: buttons shown with the notification.)
///
/// Each payload is answered {"received": true} and handed on; a line that is not a JSON object,
/// or is longer than kMaxPayloadBytes, is answered {"error": "..."} and reaches no one. A
/// connection that sends nothing for kIdleTimeoutMs is closed, so idle clients cannot use up
/// the server's connections.
/// Main thread only.
class PushChannel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPayloadBytes = 64 * 1024;
    static constexpr int kIdleTimeoutMs = 10000;
    using PayloadHandler = std::function<void(const QVariantMap& payload)>;

    /// "<runtime folder>/sonarium-push.sock".
    static QString defaultServerPath();

    PushChannel(QString serverPath, PayloadHandler onPayload, QObject* parent = nullptr);
    ~PushChannel() override;

    /// Starts listening; answers false (and logs) when another running instance holds the socket
    /// or it cannot listen.
    bool open();
    QString serverPath() const { return serverPath_; }
    /// The device token of this installation (PushDeviceToken: a random UUID, never the
    /// channel's address, which names the user's runtime folder). The push service gets it
    /// hexadecimal, as any device token.
    QByteArray deviceToken() const;
    /// Shortens the idle time-out for connections accepted from now on.
    void setIdleTimeoutForTesting(int milliseconds);

private:
    const QString serverPath_;
    WatchSessionServer* server_ = nullptr;
};
