#pragma once
#include <QObject>
#include <QString>

/// Tells the application when the desktop session locks or its screen saver takes over, from
/// the session bus signal org.freedesktop.ScreenSaver.ActiveChanged(bool); a locked session
/// counts as background. Without a session bus it stays silent.
/// Main thread only.
class SessionLockWatcher : public QObject {
    Q_OBJECT
public:
    /// Listens on the bus at `busAddress` (empty: the session bus).
    explicit SessionLockWatcher(const QString& busAddress = QString(), QObject* parent = nullptr);

    /// True once the watcher listens (a bus was reached).
    bool isListening() const { return listening_; }

signals:
    void lockedChanged(bool locked);

private slots:
    void screenSaverActiveChanged(bool active);

private:
    bool listening_ = false;
};
