#include "services/FirstStartNotificationManager.h"

#include <QLoggingCategory>

#include <algorithm>
#include <memory>
#include <vector>

#include "services/LocalNotificationModel.h"
#include "services/RemoteFeatureFlags.h"
#include "services/RouterIdentifier.h"
#include "services/snmEventTracer.h"
#include "services/snmNotificationManager.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ProcessWide.h"
#include "platform/notifications/UserNotificationCenter.h"

Q_LOGGING_CATEGORY(lcFirstStartNotifications, "sonarium.notifications.firststart")

namespace {

constexpr auto kScheduledEvent = "local_notification_scheduled";
constexpr auto kImmediateDosimeterKey = "snm.immediate_dosimeter_notification";
// Type 4 has no screen of its own; a remote entry of that type is never scheduled.
constexpr int kUnusedType = 4;

const QList<int>& builtInTypes()
{
    static const QList<int> types{RouterIdentifier::spectrum,    RouterIdentifier::dosimeter, RouterIdentifier::hearingTest,
                                  RouterIdentifier::dosimeter,   RouterIdentifier::hearingTest, RouterIdentifier::spectrum,
                                  RouterIdentifier::dosimeter};
    return types;
}

/// True for the requests this series scheduled: remote-list ones and built-in types in local
/// identifier format.
bool belongsToSeries(const NotificationRequest& request)
{
    if (request.content.userInfo.contains(QString::fromLatin1(RouterIdentifier::kAmplitudeIdUserInfoKey)))
        return true;
    if (!LocalNotificationModel::identifierIsLocalFormat(request.identifier))
        return false;
    const int type = FirstStartNotificationManager::notificationTypeForNotificationId(request.identifier);
    return builtInTypes().contains(type) || type == RouterIdentifier::article;
}

constexpr auto kSeriesThreadIdentifier = "firstStartSeries";

/// Adds `model` as a member of the series, so that reminders missed while the application was
/// closed do not all arrive at the next start.
void addSeriesNotification(const LocalNotificationModel& model)
{
    NotificationContent content = model.notificationContent();
    content.threadIdentifier = QString::fromLatin1(kSeriesThreadIdentifier);
    snmNotificationManager::addLocalNotificationWithIdentifier(model.identifier(), content, model.notificationTrigger());
}

void scheduleArticle(const QString& articleUrl, double delay)
{
    auto article = std::make_shared<BlogArticleNotificationModel>(articleUrl, delay);
    qCInfo(lcFirstStartNotifications).noquote() << "Scheduling" << article->notificationTypeString();
    article->loadDataWithCompletion([article](bool loaded) {
        if (loaded)
            addSeriesNotification(*article);
        else
            qCInfo(lcFirstStartNotifications).noquote() << "Article" << article->articleUrl() << "did not load: not scheduled";
    });
}

void withdrawAndReschedule(int removedType, const QList<NotificationRequest>& pending)
{
    QStringList seriesIdentifiers;
    std::vector<std::unique_ptr<LocalNotificationModel>> kept;
    for (const NotificationRequest& request : pending) {
        if (!belongsToSeries(request))
            continue;
        seriesIdentifiers << request.identifier;
        std::unique_ptr<LocalNotificationModel> model = FirebaseLocalNotificationModel::fromNotificationRequest(request);
        if (!model)
            model = std::make_unique<LocalNotificationModel>(request);
        if (model->notificationType() != removedType)
            kept.push_back(std::move(model));
    }
    if (int(kept.size()) == seriesIdentifiers.size())
        return;  // nothing of that type is pending
    UserNotificationCenter::current().removePendingNotificationRequests(seriesIdentifiers);

    bool anyRemote = false;
    for (const auto& model : kept) {
        if (dynamic_cast<FirebaseLocalNotificationModel*>(model.get())) {
            anyRemote = true;
            model->restartTrigger();
            addSeriesNotification(*model);
        }
    }
    if (anyRemote)
        return;
    const QDateTime now = UserNotificationCenter::now();
    std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
        return a->notificationTrigger().nextTriggerDate(now) < b->notificationTrigger().nextTriggerDate(now);
    });
    QList<int> types;
    for (const auto& model : kept)
        types << model->notificationType();
    FirstStartNotificationManager::addNotificationsWithTypes(types, false);
}

// Types waiting to be withdrawn, first in line being withdrawn now. Each withdrawal reads the
// pending list as the one before left it: two working from one copy would put back what the
// first withdrew.
QList<int>& typesToWithdraw()
{
    static ProcessWide<QList<int>> types;
    return types.get();
}

void withdrawNextType()
{
    if (typesToWithdraw().isEmpty())
        return;
    const int type = typesToWithdraw().first();
    UserNotificationCenter::current().getPendingNotificationRequests([type](const QList<NotificationRequest>& pending) {
        // The queue was emptied while the list was read (shared state is reset between tests):
        // nothing is waiting for this answer any more.
        if (typesToWithdraw().isEmpty() || typesToWithdraw().first() != type)
            return;
        withdrawAndReschedule(type, pending);
        typesToWithdraw().removeFirst();
        withdrawNextType();
    });
}

/// The remote list when it is switched on and has usable entries, else the built-in list.
void scheduleFirstStartNotificationsList()
{
    const QVariant list = RemoteFeatureFlags::firebaseLocalNotifications().toMap().value(QStringLiteral("notifications"));
    if (!RemoteFeatureFlags::getAddNewPushesAtStartup() || list.typeId() != QMetaType::QVariantList) {
        FirstStartNotificationManager::addNotificationsWithTypes(FirstStartNotificationManager::notificationTypes(), true);
        return;
    }
    std::vector<std::unique_ptr<FirebaseLocalNotificationModel>> models;
    for (const QVariant& entry : list.toList())
        if (auto model = FirebaseLocalNotificationModel::fromFirebaseDictionary(entry))
            models.push_back(std::move(model));
    if (models.empty()) {
        FirstStartNotificationManager::addNotificationsWithTypes(FirstStartNotificationManager::notificationTypes(), true);
        return;
    }
    QVariantMap scheduled;
    for (const auto& model : models) {
        QVariantMap properties{{QStringLiteral("notification_amplitude_id"), model->amplitudeId()},
                               {QStringLiteral("type"), model->notificationTypeString()},
                               {QStringLiteral("is_local"), QStringLiteral("false")}};
        const QVariant url = model->additionalUserInfo().value(QString::fromLatin1(RouterIdentifier::kUrlUserInfoKey));
        if (model->notificationType() == RouterIdentifier::article && url.isValid())
            properties.insert(QStringLiteral("articleUrl"), url);
        scheduled.insert(model->amplitudeId(), properties);
        if (model->notificationType() != kUnusedType)
            addSeriesNotification(*model);
    }
    snmEventTracer::addAmplitudeEvent(QString::fromLatin1(kScheduledEvent), scheduled);
}

}  // namespace

QList<int> FirstStartNotificationManager::notificationTypes()
{
    QList<int> types = builtInTypes();
    if (!RemoteFeatureFlags::localNotificationBlogArticleUrl().isEmpty())
        types.insert(1, RouterIdentifier::article);
    return types;
}

QList<double> FirstStartNotificationManager::positionDelays()
{
    constexpr double day = 86400;
    return {3600, day, 2 * day, 3 * day, 5 * day, 10 * day, 20 * day, 25 * day, 30 * day};
}

void FirstStartNotificationManager::addNotificationsWithTypes(const QList<int>& types, bool shouldLogEvent)
{
    if (types.size() > kMaximumSeriesLength)
        return;
    const QList<int> known = notificationTypes();
    const QList<double> delays = positionDelays();
    QVariantMap scheduled;
    for (int position = 0; position < types.size(); ++position) {
        const int type = types[position];
        if (!known.contains(type))
            continue;
        if (type == RouterIdentifier::article) {
            // The article joins once its page has loaded, after the event below has gone out.
            const QString articleUrl = RemoteFeatureFlags::localNotificationBlogArticleUrl();
            if (!articleUrl.isEmpty())
                scheduleArticle(articleUrl, delays[position]);
            continue;
        }
        const LocalNotificationModel model(type, delays[position]);
        qCInfo(lcFirstStartNotifications).noquote() << "Scheduling" << model.notificationTypeString();
        if (shouldLogEvent)
            scheduled.insert(QString::number(position), QVariantMap{{QStringLiteral("type"), model.notificationTypeString()},
                                                                    {QStringLiteral("is_local"), QStringLiteral("true")}});
        addSeriesNotification(model);
    }
    snmEventTracer::addAmplitudeEvent(QString::fromLatin1(kScheduledEvent), scheduled);
}

void FirstStartNotificationManager::addFirstStartNotificationsList()
{
    if (!MainQueue::isMainThread()) {
        MainQueue::async([] { addFirstStartNotificationsList(); });
        return;
    }
    // Each request's identifier carries its fire time, so a second start of the series (the
    // permission given again from the settings, say) would add a whole second series beside the
    // first: what is pending of the series is withdrawn first. On the main thread the pending
    // list is the centre's own, so a withdrawal asked for right after sees the new series.
    QStringList pendingSeries;
    for (const NotificationRequest& request : UserNotificationCenter::current().pendingNotificationRequests())
        if (belongsToSeries(request))
            pendingSeries << request.identifier;
    if (!pendingSeries.isEmpty()) {
        qCInfo(lcFirstStartNotifications) << "The series starts again: withdrawing" << pendingSeries.size() << "pending";
        UserNotificationCenter::current().removePendingNotificationRequests(pendingSeries);
    }
    scheduleFirstStartNotificationsList();
}

void FirstStartNotificationManager::removeNotificationForType(int type)
{
    if (!MainQueue::isMainThread()) {
        MainQueue::async([type] { removeNotificationForType(type); });
        return;
    }
    typesToWithdraw().append(type);
    if (typesToWithdraw().size() == 1)
        withdrawNextType();
}

void FirstStartNotificationManager::removeDosimeterNotification()
{
    removeNotificationForType(RouterIdentifier::dosimeter);
    UserDefaults::standard().setBool(true, QString::fromLatin1(kImmediateDosimeterKey));
}

void FirstStartNotificationManager::removeSpectrumAnalyzerNotification()
{
    removeNotificationForType(RouterIdentifier::spectrum);
}

void FirstStartNotificationManager::removeHearingTestNotification()
{
    removeNotificationForType(RouterIdentifier::hearingTest);
}

int FirstStartNotificationManager::notificationTypeForNotificationId(const QString& identifier)
{
    const QString marker = QStringLiteral("LocalNotificationId_");
    const int start = identifier.indexOf(marker);
    if (start < 0)
        return 0;
    int end = start + marker.size();
    while (end < identifier.size() && identifier[end].isDigit())
        ++end;
    return identifier.mid(start + marker.size(), end - start - marker.size()).toInt();
}
