#pragma once
#include <QObject>
#include <QString>

/// Asks the desktop session to keep the screen on, over the session bus
/// (org.freedesktop.ScreenSaver Inhibit / UnInhibit), and lets it go again.
///
/// Calls are asynchronous, so nothing waits on the bus: the cookie the session answers is kept,
/// and a release asked for before the answer came is carried out when it arrives. Without a
/// session bus or a screen-saver service, one warning is logged and the screen is left to the
/// session.
/// Main thread only.
class ScreenSaverInhibitor : public QObject {
    Q_OBJECT
public:
    /// Talks to the bus at `busAddress` (empty: the session bus).
    explicit ScreenSaverInhibitor(const QString& busAddress = QString(), QObject* parent = nullptr);
    ~ScreenSaverInhibitor() override;

    /// Inhibits (true) or releases (false); nothing when already so.
    void setInhibited(bool inhibited);
    bool isInhibited() const { return wanted_; }
    /// True once the session has answered an inhibition that is still held.
    bool holdsCookie() const { return cookie_ != 0; }

signals:
    /// The session answered a call (tests wait for it).
    void sessionAnswered();

private:
    void inhibit();
    void release();

    const QString busAddress_;
    bool wanted_ = false;
    bool callPending_ = false;
    uint cookie_ = 0;
    bool warned_ = false;
};
