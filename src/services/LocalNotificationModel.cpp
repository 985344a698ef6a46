/*
 * Builds the application's local-notification models. Texts come from localisation keys under the
 * type's prefix. The request identifier carries the type and, for a time-interval trigger, the
 * whole-second fire time. User info carries the type under the router key. The remote-list
 * subclass adds its remote identifier and can be rebuilt from a pending request. The article
 * subclass takes its texts from an article title, loaded through a process-wide loader that must
 * be registered before loading.
 */
#include "services/LocalNotificationModel.h"

#include <QLoggingCategory>

#include <cmath>

#include "services/Localised.h"
#include "services/RemoteNotificationEntry.h"
#include "services/RouterIdentifier.h"
#include "services/snmNotificationManager.h"
#include "platform/notifications/UserNotificationCenter.h"

Q_LOGGING_CATEGORY(lcLocalNotifications, "sonarium.notifications.local")

namespace {

// Process-wide slot, empty until setArticleTitleLoader() fills it; every article model reads it
// when it loads.
std::shared_ptr<ArticleTitleLoader>& articleTitleLoader()
{
    static std::shared_ptr<ArticleTitleLoader> loader;
    return loader;
}

}  // namespace

LocalNotificationModel::LocalNotificationModel(int type, double triggerInterval)
    : LocalNotificationModel(type, NotificationTrigger::timeInterval(triggerInterval, false))
{
}

LocalNotificationModel::LocalNotificationModel(int type, const NotificationTrigger& trigger) : trigger_(trigger), type_(type)
{
    setTextsForType();
}

LocalNotificationModel::LocalNotificationModel(const NotificationRequest& pending)
    : trigger_(pending.trigger.value_or(NotificationTrigger())),
      title_(pending.content.title),
      body_(pending.content.body)
{
    const QVariant type = pending.content.userInfo.value(QString::fromLatin1(RouterIdentifier::kRouterIdUserInfoKey));
    bool isNumber = false;
    const int value = type.toInt(&isNumber);
    // A string value such as "5" converts with isNumber true but is still rejected. Only a numeric
    // entry gives the type; a missing or non-numeric entry leaves 0.
    type_ = type.typeId() != QMetaType::QString && isNumber ? value : 0;
}

void LocalNotificationModel::setTextsForType()
{
    const QString prefix = notificationLocalisationPrefixForNotificationType(type_);
    // A type without texts keeps its empty title and body instead of looking up the bare keys
    // "title" and "body".
    if (prefix.isEmpty())
        return;
    title_ = localised(prefix + QStringLiteral("title"));
    body_ = localised(prefix + QStringLiteral("body"));
}

NotificationContent LocalNotificationModel::notificationContent() const
{
    return snmNotificationManager::contentWith(title_, body_, userInfo());
}

QString LocalNotificationModel::identifier() const
{
    QString identifier = QStringLiteral("%1_%2").arg(QLatin1String(kIdentifierPrefix)).arg(type_);
    // The suffix is the next fire date reckoned from now. With now at 1,000,000 s since 1970 and a
    // 3600 s interval, type 5 gives "LocalNotificationId_5_1003600"; the division drops
    // milliseconds.
    if (trigger_.kind() == NotificationTrigger::Kind::TimeInterval) {
        const QDateTime fireDate = trigger_.nextTriggerDate(UserNotificationCenter::now());
        identifier += QStringLiteral("_%1").arg(fireDate.toMSecsSinceEpoch() / 1000);
    }
    return identifier;
}

QVariantMap LocalNotificationModel::userInfo() const
{
    QVariantMap info = additionalUserInfo_;
    // Inserted last, so an additional entry under the same key is overwritten by the type.
    info.insert(QString::fromLatin1(RouterIdentifier::kRouterIdUserInfoKey), type_);
    return info;
}

QString LocalNotificationModel::notificationTypeString(int type)
{
    return RouterIdentifier::typeString(type);
}

QString LocalNotificationModel::notificationLocalisationPrefixForNotificationType(int type)
{
    return RouterIdentifier::localisationPrefix(type);
}

bool LocalNotificationModel::identifierIsLocalFormat(const QString& identifier)
{
    // "LocalNotificationId_5_1003600" has three parts and matches. "LocalNotificationId_5", the
    // identifier of a non-interval trigger, has two and does not.
    const QStringList parts = identifier.split(QLatin1Char('_'));
    return parts.size() == 3 && parts.first() == QLatin1String(kIdentifierPrefix);
}

QString LocalNotificationModel::identifierWithoutTimestamp(const QString& identifier)
{
    if (!identifierIsLocalFormat(identifier))
        return identifier;
    const QStringList parts = identifier.split(QLatin1Char('_'));
    // Keeps the first two parts: "LocalNotificationId_5_1003600" becomes "LocalNotificationId_5".
    return parts[0] + QLatin1Char('_') + parts[1];
}

std::unique_ptr<FirebaseLocalNotificationModel> FirebaseLocalNotificationModel::fromFirebaseDictionary(const QVariant& entry)
{
    // Validation and locale matching are left to RemoteNotificationEntry, which is given the
    // localised "locale" text; a null result means the entry is skipped.
    const auto checked = RemoteNotificationEntry::fromFirebaseDictionary(entry, localised(QStringLiteral("locale")));
    if (!checked)
        return nullptr;
    std::unique_ptr<FirebaseLocalNotificationModel> model(
        new FirebaseLocalNotificationModel(checked->notificationType, checked->timeInterval));
    if (!checked->title.isEmpty())
        model->setNotificationTitle(checked->title);
    model->setNotificationBody(checked->body);
    model->amplitudeIdentifier_ = checked->notificationId;
    model->locale_ = checked->locale;
    model->setAdditionalUserInfo(checked->userInfo);
    return model;
}

std::unique_ptr<FirebaseLocalNotificationModel> FirebaseLocalNotificationModel::fromNotificationRequest(const NotificationRequest& pending)
{
    const QString amplitudeKey = QString::fromLatin1(RouterIdentifier::kAmplitudeIdUserInfoKey);
    // Built-in notifications carry no remote identifier, so for them this answers null.
    if (!pending.content.userInfo.contains(amplitudeKey))
        return nullptr;
    std::unique_ptr<FirebaseLocalNotificationModel> model(new FirebaseLocalNotificationModel(pending));
    model->amplitudeIdentifier_ = pending.content.userInfo.value(amplitudeKey).toString();
    // Both keys that userInfo() writes are stripped here, so the additional info holds only the
    // entry's own extras and the keys are reinserted from the model's fields.
    QVariantMap additional = pending.content.userInfo;
    additional.remove(amplitudeKey);
    additional.remove(QString::fromLatin1(RouterIdentifier::kRouterIdUserInfoKey));
    model->setAdditionalUserInfo(additional);
    return model;
}

QVariantMap FirebaseLocalNotificationModel::userInfo() const
{
    QVariantMap info = LocalNotificationModel::userInfo();
    // Inserted after the base entries, so the remote identifier wins over any additional entry of
    // that name.
    info.insert(QString::fromLatin1(RouterIdentifier::kAmplitudeIdUserInfoKey), amplitudeIdentifier_);
    return info;
}

BlogArticleNotificationModel::BlogArticleNotificationModel(const QString& articleUrl, double triggerInterval)
    : LocalNotificationModel(RouterIdentifier::article, triggerInterval), articleUrl_(articleUrl)
{
    // The additional info is replaced by just the url entry.
    setAdditionalUserInfo({{QString::fromLatin1(RouterIdentifier::kUrlUserInfoKey), articleUrl}});
}

void BlogArticleNotificationModel::setArticleTitleLoader(std::shared_ptr<ArticleTitleLoader> loader)
{
    articleTitleLoader() = std::move(loader);
}

void BlogArticleNotificationModel::loadDataWithCompletion(std::function<void(bool)> completion)
{
    // A local copy keeps the loader alive for this call even if another is registered meanwhile.
    const std::shared_ptr<ArticleTitleLoader> loader = articleTitleLoader();
    if (!loader) {
        qCWarning(lcLocalNotifications).noquote() << "No article loader: the article notification for" << articleUrl_
                                                  << "is not scheduled";
        if (completion)
            completion(false);
        return;
    }
    // The callback captures this, so the model must outlive the load; the texts change only when
    // loading succeeds.
    loader->loadTitle(articleUrl_, [this, completion](bool loaded, const QString& title) {
        if (loaded) {
            setNotificationTitle(localised(QStringLiteral("local_notification.blog_article.title")));
            setNotificationBody(title);
        }
        if (completion)
            completion(loaded);
    });
}
