#pragma once
#include <QString>

class QDBusConnection;

/// The bus the desktop-session clients talk on: the session bus, or the bus at an explicit
/// address (a private bus in tests). Only the session clients' own sources include Qt D-Bus.
namespace SessionBus {
/// The connection for `address` (empty: the session bus). Connections to an address are
/// opened once per address and kept for the process.
QDBusConnection connection(const QString& address);
}  // namespace SessionBus
