/*
 * Forwards the screen saver's ActiveChanged signal as lockedChanged() and logs each change. The
 * subscription is made once, in the constructor, and isListening() reports whether it succeeded.
 */
#include "platform/session/SessionLockWatcher.h"

#include <QDBusConnection>
#include <QLoggingCategory>

#include "platform/session/SessionBus.h"

Q_LOGGING_CATEGORY(lcSessionLock, "sonarium.session")

SessionLockWatcher::SessionLockWatcher(const QString& busAddress, QObject* parent) : QObject(parent)
{
    QDBusConnection bus = SessionBus::connection(busAddress);
    // Without a connected bus no subscription is made and listening_ stays false.
    if (!bus.isConnected())
        return;
    // Any sender: the screen saver answers under a unique name of its own.
    listening_ = bus.connect(QString(), QStringLiteral("/org/freedesktop/ScreenSaver"),
                             QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"), this,
                             SLOT(screenSaverActiveChanged(bool)));
}

void SessionLockWatcher::screenSaverActiveChanged(bool active)
{
    qCInfo(lcSessionLock) << (active ? "session locked" : "session unlocked");
    emit lockedChanged(active);
}
