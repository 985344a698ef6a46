#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <QVariantMap>

#include <functional>

class WatchSessionServer;

/// Receiver of the companion watch's messages (the application delegate).
class WatchSessionDelegate {
public:
    /// Sends one reply to the message's sender. Main thread; calling it more than once, or after
    /// the sender has gone, does nothing.
    using ReplyHandler = std::function<void(const QVariantMap& reply)>;

    virtual ~WatchSessionDelegate() = default;

    /// One well-formed message. Main thread.
    virtual void sessionDidReceiveMessage(const QVariantMap& message, const ReplyHandler& replyHandler) = 0;
};

/// The message session with the companion watch app: a local socket in the user's runtime
/// folder, reachable by this user only. A watch (or any local client) writes one JSON object per
/// line; each object is a message, and a reply is one JSON object per line on the same
/// connection. A line that is not a JSON object, or is longer than kMaxMessageBytes, is answered
/// with {"error": "..."} and reaches no one.
///
/// Threads: the socket is served on the session's own thread; every well-formed message is
/// handed to the delegate on the main thread, and replies are written back on the session's
/// thread. Every public member: main thread.
class WatchSession : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    /// The application's session, at "<runtime folder>/sonarium-watch.sock".
    static WatchSession& defaultSession();
    /// Desktop builds always carry the session.
    static bool isSupported() { return true; }
    static QString defaultServerPath();

    explicit WatchSession(QString serverPath, QObject* parent = nullptr);
    ~WatchSession() override;

    /// The delegate is held weakly; it must outlive the session or be cleared.
    void setDelegate(WatchSessionDelegate* delegate) { delegate_ = delegate; }
    WatchSessionDelegate* delegate() const { return delegate_; }

    /// Starts listening; answers whether it does. A live socket of another running instance is
    /// left alone (this session then stays inactive); a stale one is replaced.
    bool activateSession();
    bool isActivated() const { return activated_; }
    QString serverPath() const { return serverPath_; }

private:
    void deliver(const QVariantMap& message, quint64 connectionId);

    const QString serverPath_;
    WatchSessionDelegate* delegate_ = nullptr;
    QThread thread_;
    WatchSessionServer* server_ = nullptr;  // lives on thread_
    bool activated_ = false;
};
