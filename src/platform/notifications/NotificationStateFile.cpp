/*
 * Reads and writes the notification centre's stored state as one JSON object holding a version,
 * the authorisation status and the pending requests. load() never fails. A missing file gives the
 * default state, an unparsable file is renamed aside, and partly bad content is copied aside while
 * the good parts are returned. save() rebuilds the whole file from the given state and writes it
 * atomically. The aside file's name comes from the current UTC time.
 */
#include "platform/notifications/NotificationStateFile.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStandardPaths>

#include "platform/foundation/FileSystem.h"

Q_LOGGING_CATEGORY(lcNotificationState, "sonarium.notifications.state")

namespace {
// Written into every saved file under "version".
constexpr int kFormatVersion = 1;
}

QString NotificationStateFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Notifications/notifications.json");
}

NotificationStateFile::State NotificationStateFile::load() const
{
    State state;
    QFile file(path_);
    // No file yet is the normal first run: the default state, with nothing logged.
    if (!file.exists())
        return state;
    // A file that exists but cannot be opened is left where it is, unlike a corrupt one.
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcNotificationState).noquote() << "Cannot read" << path_ << ":" << file.errorString();
        return state;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    // The reason names the parse error, or says the document was valid JSON but not an object,
    // such as a top-level array.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        moveAside(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object"));
        return state;
    }
    const QJsonObject root = document.object();
    // Parts that cannot be read (a wrong type, an unknown status, a damaged request) are left
    // out; the file as it was is copied aside first, since the next save replaces it.
    QStringList unreadable;
    const QJsonValue status = root.value(QStringLiteral("authorizationStatus"));
    // Only a whole number from 0 (NotDetermined) to 4 (Ephemeral) is accepted; 2.5, -1, 7 or a
    // string are not.
    const bool knownStatus = status.isDouble() && status.toDouble() >= int(NotificationAuthorizationStatus::NotDetermined)
                             && status.toDouble() <= int(NotificationAuthorizationStatus::Ephemeral)
                             && status.toDouble() == double(status.toInt());
    // A missing status silently stays NotDetermined; a present but bad one is noted and also
    // becomes NotDetermined.
    if (knownStatus)
        state.authorizationStatus = NotificationAuthorizationStatus(status.toInt());
    else if (!status.isUndefined())
        unreadable << QStringLiteral("authorizationStatus");
    const QJsonValue pending = root.value(QStringLiteral("pending"));
    if (!pending.isUndefined() && !pending.isArray())
        unreadable << QStringLiteral("pending");
    // Each damaged entry is dropped on its own while the others load; the note is added once
    // however many fail.
    for (const QJsonValue& entry : pending.toArray()) {
        if (auto request = NotificationRequest::fromJson(entry.toObject()))
            state.pending.append(*request);
        else if (!unreadable.contains(QStringLiteral("a pending request")))
            unreadable << QStringLiteral("a pending request");
    }
    // Example reason: "unreadable authorizationStatus, a pending request".
    if (!unreadable.isEmpty())
        copyAside(QStringLiteral("unreadable ") + unreadable.join(QStringLiteral(", ")));
    return state;
}

bool NotificationStateFile::save(const State& state) const
{
    QJsonArray pending;
    for (const NotificationRequest& request : state.pending)
        pending.append(request.toJson());
    QJsonObject root;
    root.insert(QStringLiteral("version"), kFormatVersion);
    root.insert(QStringLiteral("authorizationStatus"), int(state.authorizationStatus));
    root.insert(QStringLiteral("pending"), pending);
    // The whole file is replaced with the given state; the result of the atomic write is passed on
    // to the caller.
    return FileSystem::writeFileAtomically(path_, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QString NotificationStateFile::asidePath() const
{
    // The path gains ".corrupt-" and the current UTC time to the second.
    return path_ + QStringLiteral(".corrupt-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
}

void NotificationStateFile::moveAside(const QString& reason) const
{
    const QString aside = asidePath();
    qCCritical(lcNotificationState).noquote() << "Corrupt notification state" << path_ << "(" << reason << "); moved to" << aside;
    // After the rename nothing is left at path_, so the next load starts from the default state.
    QFile::rename(path_, aside);
}

void NotificationStateFile::copyAside(const QString& reason) const
{
    const QString aside = asidePath();
    qCCritical(lcNotificationState).noquote() << "Notification state" << path_ << "partly unreadable (" << reason
                                              << "); the rest is used, the file as it was is kept at" << aside;
    // QFile::copy does not overwrite an existing file, so an aside copy from the same second is
    // removed first.
    QFile::remove(aside);
    QFile::copy(path_, aside);
}
