/*
 * Returns the session bus, or for an explicit address a connection whose name is built from that
 * address, so Qt reuses it.
 */
#include "platform/session/SessionBus.h"

#include <QDBusConnection>

QDBusConnection SessionBus::connection(const QString& address)
{
    if (address.isEmpty())
        return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("sonarium-session-") + address);
}
