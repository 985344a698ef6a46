/*
 * Parses the stored string as a UUID and returns its 16 RFC 4122 bytes; a missing or unparsable
 * value is replaced by a fresh random UUID, stored without braces.
 */
#include "platform/push/PushDeviceToken.h"

#include <QLoggingCategory>
#include <QUuid>

#include "platform/foundation/UserDefaults.h"

Q_LOGGING_CATEGORY(lcPushToken, "sonarium.push.token")

QByteArray PushDeviceToken::installationToken()
{
    UserDefaults& store = UserDefaults::standard();
    const QString key = QString::fromLatin1(kStoreKey);
    const QString stored = store.stringForKey(key);
    const QUuid kept(stored);
    if (!kept.isNull())
        return kept.toRfc4122();
    // An empty string just means no token yet, so only a non-empty bad value is warned about.
    if (!stored.isEmpty())
        qCWarning(lcPushToken) << "The stored push device token is not a UUID; a new one replaces it";
    const QUuid made = QUuid::createUuid();
    store.setString(made.toString(QUuid::WithoutBraces), key);
    return made.toRfc4122();
}
