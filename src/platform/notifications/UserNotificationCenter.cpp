/*
 * Holds the pending local notifications and delivers them when their scheduled fire date passes.
 * It also keeps the authorisation status and stores both through NotificationStateFile after each
 * change. Public calls may come from any thread: onMainThread runs them on the main thread, and
 * their completions are always posted through MainQueue::async. One single-shot timer is re-armed
 * for the earliest pending date after every change. Due requests are shown on the desktop or
 * offered to the delegate while the application is active. Clicks come back by the desktop's
 * notification id, which is mapped in shown_ to the notification and handed to the delegate.
 */
#include "platform/notifications/UserNotificationCenter.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSet>

#include <algorithm>

#include "platform/application/Application.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/registry/SharedInstance.h"
#include "platform/session/FreedesktopNotifications.h"
#include "platform/views/Window.h"

Q_LOGGING_CATEGORY(lcNotificationCenter, "sonarium.notifications")

namespace {

// The timer re-checks at least this often, so a clock change or a suspended machine is noticed.
constexpr qint64 kLongestTimerWaitMs = 60 * 1000;
// A reminder of a series this late is no longer worth showing.
constexpr qint64 kSeriesLatenessLimitSecs = 24 * 3600;

// Of the due requests of one series only the latest one is shown, and none that is more than a
// day late; requests outside a series are all shown.
QList<NotificationRequest> worthShowing(const QList<std::pair<NotificationRequest, QDateTime>>& due, const QDateTime& now)
{
    // Pass one finds each series' latest fire date that is at most a day late. Example: a series
    // due at 08:00 and 09:00, now 09:30 → only 09:00 is shown. If every entry is over a day late
    // the series has no entry, so nothing of it matches below.
    QHash<QString, QDateTime> latestOfSeries;
    for (const auto& [request, fireDate] : due) {
        const QString& series = request.content.threadIdentifier;
        // With `<=` a tie keeps the date; the seriesShown set below then lets only the first
        // request with that date through.
        if (!series.isEmpty() && fireDate.secsTo(now) <= kSeriesLatenessLimitSecs
            && (!latestOfSeries.contains(series) || latestOfSeries.value(series) <= fireDate))
            latestOfSeries.insert(series, fireDate);
    }
    QList<NotificationRequest> shown;
    QSet<QString> seriesShown;
    for (const auto& [request, fireDate] : due) {
        const QString& series = request.content.threadIdentifier;
        if (series.isEmpty()) {
            shown.append(request);
        } else if (latestOfSeries.value(series) == fireDate && !seriesShown.contains(series)) {
            seriesShown.insert(series);
            shown.append(request);
        } else {
            qCInfo(lcNotificationCenter).noquote() << "Notification" << request.identifier << "of series" << series
                                                   << "is not shown: it is out of date";
        }
    }
    return shown;
}

// Empty means the real clock; setClockForTesting replaces it for every centre.
std::function<QDateTime()>& centerClock()
{
    static std::function<QDateTime()> current;
    return current;
}

// One prompt for the whole process, shared by every centre.
std::shared_ptr<NotificationAuthorizationPrompt>& registeredPrompt()
{
    static std::shared_ptr<NotificationAuthorizationPrompt> prompt;
    return prompt;
}

bool allowsNotifications(NotificationAuthorizationStatus status)
{
    // NotDetermined and Denied both block delivery.
    return status == NotificationAuthorizationStatus::Authorized || status == NotificationAuthorizationStatus::Provisional
           || status == NotificationAuthorizationStatus::Ephemeral;
}

// Runs `work` on the main thread: at once when called there, else queued in call order. The
// work is skipped when the centre is gone by then.
void onMainThread(UserNotificationCenter* center, std::function<void(UserNotificationCenter&)> work)
{
    // On the main thread the work runs before the call returns, so its state change is visible at
    // once.
    if (MainQueue::isMainThread()) {
        work(*center);
        return;
    }
    // The guard lets queued work notice a centre deleted before it runs.
    QPointer<UserNotificationCenter> guard(center);
    MainQueue::async([guard, work = std::move(work)] {
        if (guard)
            work(*guard);
    });
}

// The body the desktop shows: the subtitle and the body, one per line.
QString desktopBodyText(const NotificationContent& content)
{
    if (content.subtitle.isEmpty())
        return content.body;
    if (content.body.isEmpty())
        return content.subtitle;
    return content.subtitle + QLatin1Char('\n') + content.body;
}

void bringWindowToFront()
{
    // Without a key window nothing is raised.
    if (Window* window = Window::keyWindow()) {
        // A minimised or hidden window must be shown again before raise and activate have any
        // effect.
        if (window->isMinimized() || !window->isVisible())
            window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

}  // namespace

UserNotificationCenter& UserNotificationCenter::current()
{
    // Created once, on first use, with the default state file.
    return SharedInstance<UserNotificationCenter>::get([] { return new UserNotificationCenter(NotificationStateFile::defaultPath()); });
}

void UserNotificationCenter::setAuthorizationPrompt(std::shared_ptr<NotificationAuthorizationPrompt> prompt)
{
    registeredPrompt() = std::move(prompt);
}

void UserNotificationCenter::setClockForTesting(std::function<QDateTime()> clockFunction)
{
    centerClock() = std::move(clockFunction);
}

QDateTime UserNotificationCenter::now()
{
    return centerClock() ? centerClock()() : QDateTime::currentDateTime();
}

UserNotificationCenter::UserNotificationCenter(const QString& stateFilePath, QObject* parent)
    : QObject(parent), stateFile_(stateFilePath), desktop_(new FreedesktopNotifications(Localization::localizedString(QStringLiteral("notifications.action.open")), this))
{
    const NotificationStateFile::State state = stateFile_.load();
    authorizationStatus_ = state.authorizationStatus;
    const QDateTime current = now();
    // Taken by value so the trigger's date can be filled in before it is kept.
    for (NotificationRequest request : state.pending) {
        // Every stored request has a trigger with its fire date; anything else cannot be timed.
        if (request.trigger && !request.trigger->scheduledFireDate().isValid())
            request.trigger->setScheduledFireDate(request.trigger->firstFireDate(current));
        // From here on every entry in pending_ has a trigger with a valid scheduled date.
        // deliverDueNotifications and armTimer dereference the trigger on that basis, and stored
        // requests without a trigger are dropped.
        if (request.trigger && request.trigger->scheduledFireDate().isValid())
            pending_.append(request);
        else
            qCWarning(lcNotificationCenter).noquote() << "Dropping stored notification" << request.identifier << ": it has no fire date";
    }
    connect(desktop_, &FreedesktopNotifications::actionInvoked, this, &UserNotificationCenter::onActionInvoked);
    connect(desktop_, &FreedesktopNotifications::notificationClosed, this,
            [this](quint32 serverId, quint32) { shown_.remove(serverId); });
    dueTimer_.setSingleShot(true);
    connect(&dueTimer_, &QTimer::timeout, this, &UserNotificationCenter::deliverDueNotifications);
    // Overdue requests go out once the launch has set the delegate, in the next pass of the loop.
    dueTimer_.start(0);
}

UserNotificationCenter::~UserNotificationCenter() = default;

void UserNotificationCenter::addNotificationRequest(const NotificationRequest& request, AddCompletion completion)
{
    onMainThread(this, [request, completion](UserNotificationCenter& center) { center.addOnMainThread(request, completion); });
}

void UserNotificationCenter::addOnMainThread(NotificationRequest request, const AddCompletion& completion)
{
    QString error;
    // Checks run in order, and the first failure is the error reported.
    if (request.identifier.isEmpty())
        error = QStringLiteral("a notification request needs an identifier");
    else if (request.trigger && !request.trigger->isValid())
        error = QStringLiteral("invalid trigger for notification request \"%1\"").arg(request.identifier);
    if (error.isEmpty() && request.trigger) {
        const QDateTime fireDate = request.trigger->firstFireDate(now());
        if (!fireDate.isValid())
            error = QStringLiteral("the trigger of notification request \"%1\" never fires").arg(request.identifier);
        // The date is also set when invalid, but the error stops the request from being kept.
        request.trigger->setScheduledFireDate(fireDate);
    }
    if (error.isEmpty()) {
        const auto sameIdentifier = [&](const NotificationRequest& pending) { return pending.identifier == request.identifier; };
        // An existing request with the same identifier goes in either case, so an immediate
        // request also cancels a pending one.
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), sameIdentifier), pending_.end());
        if (request.trigger) {
            pending_.append(request);
            // Saved before armTimer and deliver so the stored list already reflects the removal.
            save();
            armTimer();
        } else {
            save();
            deliver(request);
        }
    }
    if (completion)
        MainQueue::async([completion, error] { completion(error); });
}

void UserNotificationCenter::getPendingNotificationRequests(PendingCompletion completion)
{
    onMainThread(this, [completion](UserNotificationCenter& center) {
        // A copy made on the main thread, handed over after the current work ends.
        const QList<NotificationRequest> pending = center.pending_;
        MainQueue::async([completion, pending] { completion(pending); });
    });
}

void UserNotificationCenter::removePendingNotificationRequests(const QStringList& identifiers)
{
    onMainThread(this, [identifiers](UserNotificationCenter& center) { center.removeOnMainThread(identifiers); });
}

void UserNotificationCenter::removeAllPendingNotificationRequests()
{
    onMainThread(this, [](UserNotificationCenter& center) {
        center.pending_.clear();
        center.save();
        center.armTimer();
    });
}

void UserNotificationCenter::removeOnMainThread(const QStringList& identifiers)
{
    const auto listed = [&](const NotificationRequest& pending) { return identifiers.contains(pending.identifier); };
    const auto kept = std::remove_if(pending_.begin(), pending_.end(), listed);
    // Nothing listed was pending: no save and no timer change.
    if (kept == pending_.end())
        return;
    pending_.erase(kept, pending_.end());
    save();
    armTimer();
}

void UserNotificationCenter::requestAuthorization(std::function<void(bool)> completion)
{
    onMainThread(this, [completion](UserNotificationCenter& center) {
        // Once decided, the answer is given without asking; Provisional and Ephemeral count as
        // granted.
        if (center.authorizationStatus_ != NotificationAuthorizationStatus::NotDetermined) {
            const bool granted = allowsNotifications(center.authorizationStatus_);
            if (completion)
                MainQueue::async([completion, granted] { completion(granted); });
            return;
        }
        // Queued before the prompting_ check so callers arriving while the question is shown get
        // its answer.
        center.waitingForAnswer_.append(completion);
        if (center.prompting_)
            return;  // one question answers every request made while it is shown
        const std::shared_ptr<NotificationAuthorizationPrompt> prompt = registeredPrompt();
        if (!prompt) {
            qCWarning(lcNotificationCenter) << "No way to ask for notification permission: not allowed for now";
            // The status stays NotDetermined, so a later call tries again once a prompt is
            // registered.
            for (const auto& waiting : std::exchange(center.waitingForAnswer_, {}))
                if (waiting)
                    MainQueue::async([waiting] { waiting(false); });
            return;
        }
        center.prompting_ = true;
        QPointer<UserNotificationCenter> guard(&center);
        // The guard covers an answer that arrives after the centre is gone; then no caller is
        // answered.
        prompt->askForAuthorization([guard](bool granted) {
            if (!guard)
                return;
            guard->prompting_ = false;
            // Only Authorized or Denied result from asking; setAuthorizationStatus saves only on a
            // change.
            guard->setAuthorizationStatus(granted ? NotificationAuthorizationStatus::Authorized : NotificationAuthorizationStatus::Denied);
            for (const auto& waiting : std::exchange(guard->waitingForAnswer_, {}))
                if (waiting)
                    MainQueue::async([waiting, granted] { waiting(granted); });
        });
    });
}

void UserNotificationCenter::getNotificationSettings(std::function<void(NotificationAuthorizationStatus)> completion)
{
    onMainThread(this, [completion](UserNotificationCenter& center) {
        const NotificationAuthorizationStatus status = center.authorizationStatus_;
        MainQueue::async([completion, status] { completion(status); });
    });
}

void UserNotificationCenter::setAuthorizationStatus(NotificationAuthorizationStatus status)
{
    if (authorizationStatus_ == status)
        return;
    authorizationStatus_ = status;
    save();
}

void UserNotificationCenter::deliverDueNotifications()
{
    const QDateTime current = now();
    QList<std::pair<NotificationRequest, QDateTime>> due;
    // Taken by reference so the scheduled date is moved on in place.
    for (NotificationRequest& request : pending_) {
        const QDateTime fireDate = request.trigger->scheduledFireDate();
        // A date equal to now counts as due.
        if (fireDate > current)
            continue;
        due.append({request, fireDate});
        // A repeating request goes on after the missed or present date; a one-shot one leaves.
        request.trigger->setScheduledFireDate(request.trigger->fireDateAfter(fireDate, current));
    }
    // The timer can wake early because of its 60 s cap or a clock change; it is only re-armed.
    if (due.isEmpty()) {
        armTimer();
        return;
    }
    const auto finished = [](const NotificationRequest& request) { return !request.trigger->scheduledFireDate().isValid(); };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), finished), pending_.end());
    // List, file and timer are settled before delivering, so a delegate that adds or removes
    // requests during delivery works on the updated list.
    save();
    armTimer();
    for (const NotificationRequest& request : worthShowing(due, current))
        deliver(request);
}

void UserNotificationCenter::deliver(const NotificationRequest& request)
{
    // Not allowed means dropped, not kept for later.
    if (!allowsNotifications(authorizationStatus_)) {
        qCInfo(lcNotificationCenter).noquote() << "Notification" << request.identifier << "not shown: notifications are not allowed";
        return;
    }
    const DeliveredNotification notification{request, now()};
    // While the application is active the delegate decides; without a delegate nothing is shown.
    if (Application::shared().isActive()) {
        if (!delegate_)
            return;
        QPointer<UserNotificationCenter> guard(this);
        // Only a Banner answer shows it, and only if the centre still exists.
        delegate_->willPresentNotification(notification, [guard, notification](NotificationPresentation presentation) {
            if (guard && presentation == NotificationPresentation::Banner)
                guard->show(notification);
        });
        return;
    }
    show(notification);
}

void UserNotificationCenter::show(const DeliveredNotification& notification)
{
    // The badge changes only when the notification is actually shown.
    if (notification.request.content.badge)
        Application::shared().setApplicationIconBadgeNumber(*notification.request.content.badge);
    QPointer<UserNotificationCenter> guard(this);
    const NotificationContent& content = notification.request.content;
    QList<FreedesktopNotifications::Button> buttons;
    for (const NotificationAction& action : content.actions)
        buttons.append({action.identifier, action.title});
    // The desktop reports the id later; an id of 0 is not recorded, so no click can be matched to
    // it.
    desktop_->notify(content.title, desktopBodyText(content), content.playsDefaultSound, buttons, [guard, notification](quint32 serverId) {
        if (guard && serverId != 0)
            guard->shown_.insert(serverId, notification);
    });
}

void UserNotificationCenter::onActionInvoked(quint32 serverId, const QString& actionKey)
{
    const auto found = shown_.constFind(serverId);
    if (found == shown_.constEnd())
        return;  // another application's notification, or one of an earlier run
    const DeliveredNotification notification = *found;
    // Erased first, so a second action from the same notification is ignored.
    shown_.erase(found);
    const QList<NotificationAction>& actions = notification.request.content.actions;
    const bool ownAction = std::any_of(actions.begin(), actions.end(), [&](const NotificationAction& action) { return action.identifier == actionKey; });
    // Keys other than the default click and the content's own action identifiers end here without
    // raising the window.
    if (actionKey != QLatin1String(NotificationResponse::kDefaultActionIdentifier) && !ownAction)
        return;
    bringWindowToFront();
    if (delegate_)
        delegate_->didReceiveNotificationResponse({notification, actionKey}, [] {});
}

void UserNotificationCenter::save()
{
    // A failed write is not retried here; the file object logs it and keeps the old file.
    stateFile_.save({authorizationStatus_, pending_});
}

void UserNotificationCenter::armTimer()
{
    QDateTime earliest;
    // Relies on every pending entry having a trigger with a valid date (see the constructor).
    for (const NotificationRequest& request : pending_) {
        const QDateTime fireDate = request.trigger->scheduledFireDate();
        if (!earliest.isValid() || fireDate < earliest)
            earliest = fireDate;
    }
    if (!earliest.isValid()) {
        dueTimer_.stop();
        return;
    }
    // Overdue gives 0 and fires in the next pass of the loop. A date further off than 60 s waits
    // 60 s, so a date 5 min ahead takes five wake-ups. The clamp keeps the value within int.
    dueTimer_.start(int(std::clamp(now().msecsTo(earliest), qint64(0), kLongestTimerWaitMs)));
}
