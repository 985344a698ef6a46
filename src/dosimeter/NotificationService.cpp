/*
 * Counts how long the measured level stays above the stored alert level and, past the waiting
 * time, posts one local notification, then stops measuring and may restart it. Samples enter
 * through storeDBValue, the threshold check asks the delivery service for permission,
 * createLocalNotification posts the request, and requestDidFinish stops, resets and optionally
 * restarts measuring. Delivery answers are moved back to the main queue and guarded by a QPointer.
 */
#include "dosimeter/NotificationService.h"

#include <QLoggingCategory>

#include "services/UserDefaultStored.h"
#include "dosimeter/DosimeterClock.h"
#include "dosimeter/NoiseAlertDelivery.h"
#include "engine/recorder/RecorderWrapper.h"
#include "platform/application/Application.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

Q_LOGGING_CATEGORY(lcNoiseAlert, "sonarium.dosimeter.alert")

namespace {

const QString kNotificationIdentifier = QStringLiteral("NoiseTimerLocalNotification");
const QString kAlertStartOverKey = QStringLiteral("START_OVER_BACKGROUND_KEY");

}  // namespace

NotificationService::NotificationService(RecorderProtocol* measuring, QObject* parent)
    : QObject(parent), measuring_(measuring)
{
    // Registered before any settings are read, so the stored NoiseTimerInfo can be rebuilt from
    // the archive.
    NoiseTimerInfo::registerArchiveClass();
    resetServiceInfo();
    connect(&Application::shared(), &Application::applicationStateChanged, this, [this](ApplicationState state) {
        if (state == ApplicationState::Active)
            resetServiceInfo();
    });
}

NotificationService::~NotificationService() = default;

RecorderProtocol& NotificationService::measuring() const
{
    // Falls back to the shared recorder on every call when none was given.
    return measuring_ ? *measuring_ : RecorderWrapper::recorderObject();
}

std::shared_ptr<NoiseTimerInfo> NotificationService::currentTimerInfo() const
{
    return loadCustomObject<NoiseTimerInfo>();
}

void NotificationService::storeInfo(const NoiseTimerInfo& info)
{
    saveCustomObject(info);
}

void NotificationService::storeDBValue(int level, float intervalSeconds)
{
    const auto info = currentTimerInfo();
    // Samples at or below the level are ignored, not subtracted: with maxDBValue 85 a sample of 85
    // adds nothing and one of 86 adds its interval.
    if (!info || !info->active || level <= info->maxDBValue)
        return;
    storedTime_ += intervalSeconds;
    // A waiting time under 1 s falls back to valueForEmptyTime: waitingSeconds 0 and emptyTime 60
    // give a 60 s threshold, passed after 121 samples of 0.5 s (60.5 > 60).
    sendNotificationIfNeededWithMaxValueInSeconds(info->waitingSeconds >= 1 ? info->waitingSeconds : info->valueForEmptyTime);
}

void NotificationService::resetServiceInfo()
{
    storedTime_ = 0;
    sentNotificationBefore_ = false;
}

void NotificationService::sendNotificationIfNeededWithMaxValueInSeconds(qint64 thresholdSeconds)
{
    if (storedTime_ <= static_cast<float>(thresholdSeconds) || sentNotificationBefore_)
        return;
    // The flag is set before the delivery and permission checks, so a missing service or a refusal
    // still uses up this period; only resetServiceInfo clears it.
    sentNotificationBefore_ = true;
    const auto delivery = NoiseAlertDelivery::registered();
    if (!delivery) {
        qCWarning(lcNoiseAlert) << "No local-notification service is registered; the noise alert cannot be shown";
        return;
    }
    QPointer<NotificationService> self(this);
    delivery->isAuthorized([self](bool authorized) {
        MainQueue::async([self, authorized] {
            // The service may be destroyed before the permission answer arrives; the QPointer is
            // then null.
            if (!self)
                return;
            if (authorized)
                self->createLocalNotification();
            else
                qCInfo(lcNoiseAlert) << "Alerts are not allowed; the noise alert stays quiet until the application is active again";
        });
    });
}

void NotificationService::createLocalNotification()
{
    // The settings are read again so the body shows the values stored at the moment of posting.
    const auto info = currentTimerInfo();
    const auto delivery = NoiseAlertDelivery::registered();
    if (!info || !delivery)
        return;
    NoiseAlertRequest request;
    request.identifier = kNotificationIdentifier;
    request.title = Localization::localizedString(QStringLiteral("Noise alert"));
    request.body = notificationBody(*info);
    // Scheduled one second after the dosimeter clock's current time.
    request.fireDate = DosimeterClock::now().addSecs(1);
    QPointer<NotificationService> self(this);
    delivery->addRequest(request, [self](const QString& error) {
        MainQueue::async([self, error] {
            if (self)
                self->requestDidFinish(error);
        });
    });
}

void NotificationService::requestDidFinish(const QString& error)
{
    if (!error.isEmpty())
        qCWarning(lcNoiseAlert).noquote() << "Something went wrong with local notification:" << error;
    // Measurement stops and the count resets whether or not posting failed.
    measuring().stopRecording();
    resetServiceInfo();
    // Only the exact string "YES" restarts measuring; any other value or a missing key leaves it
    // stopped.
    if (UserDefaults::standard().stringForKey(kAlertStartOverKey) != QLatin1String("YES"))
        return;
    // A desktop process keeps running while out of sight, so no background task is needed to
    // bridge the pause.
    QPointer<NotificationService> self(this);
    MainQueue::after(kStartOverDelayMs, [self] {
        if (self)
            self->measuring().startRecording();
    });
}

QString NotificationService::timeFormattedSeconds(int seconds)
{
    // Minutes within the hour: 3725 s gives 62 − 60 = 2, shown as "1h:2min"; leftover seconds are
    // dropped, so 59 gives "0min".
    const int minutes = seconds / 60 - (seconds / 3600) * 60;
    if (seconds < 3600)
        return QStringLiteral("%1min").arg(minutes);
    return QStringLiteral("%1h:%2min").arg(seconds / 3600).arg(minutes);
}

QString NotificationService::notificationBody(const NoiseTimerInfo& info)
{
    if (info.waitingSeconds < 1)
        return QStringLiteral(">%1dB").arg(info.maxDBValue);
    // Level 90 with waitingSeconds 3900 gives ">90dB - 1h:5min".
    return QStringLiteral(">%1dB - %2").arg(info.maxDBValue).arg(timeFormattedSeconds(int(info.waitingSeconds)));
}
