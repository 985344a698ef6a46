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
    if (!file.exists())
        return state;
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcNotificationState).noquote() << "Cannot read" << path_ << ":" << file.errorString();
        return state;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        moveAside(error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object"));
        return state;
    }
    const QJsonObject root = document.object();
    const int status = root.value(QStringLiteral("authorizationStatus")).toInt();
    if (status >= int(NotificationAuthorizationStatus::NotDetermined) && status <= int(NotificationAuthorizationStatus::Ephemeral))
        state.authorizationStatus = NotificationAuthorizationStatus(status);
    for (const QJsonValue& entry : root.value(QStringLiteral("pending")).toArray()) {
        if (auto request = NotificationRequest::fromJson(entry.toObject()))
            state.pending.append(*request);
        else
            qCCritical(lcNotificationState) << "Skipping an unreadable pending notification in" << path_;
    }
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
    return FileSystem::writeFileAtomically(path_, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

void NotificationStateFile::moveAside(const QString& reason) const
{
    const QString aside = path_ + QStringLiteral(".corrupt-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    qCCritical(lcNotificationState).noquote() << "Corrupt notification state" << path_ << "(" << reason << "); moved to" << aside;
    QFile::rename(path_, aside);
}
