#pragma once
#include <QObject>
#include <QPointer>

#include <memory>

#include "dosimeter/NoiseTimerInfo.h"
#include "engine/services/NoiseAlertFeed.h"

class RecorderProtocol;

/// The noise alert: adds up the time the measured level stays above the alert level while the
/// application is not active and, once that time passes the waiting time, posts the local
/// notification "NoiseTimerLocalNotification" ("Noise alert", ">85dB - 10min"), stops measuring
/// and, when "START_OVER_BACKGROUND_KEY" holds "YES", starts measuring again 3 s later so that
/// the next waiting period begins. Becoming active again resets the count, so each stay out of
/// sight counts from zero.
///
/// The settings (NoiseTimerInfo) are read from the user-defaults store when needed, so every
/// instance shares them; the count belongs to each instance. The measurement controller's own
/// instance is the one that counts; a dosimeter screen's instance reads and saves the settings.
///
/// Threads: main thread. The notification layer's answers may come on other threads; they are
/// taken back to the main thread before the count or the measurement is touched, so the count
/// and its resets never race.
class NotificationService : public QObject, public NoiseAlertFeed {
    Q_OBJECT
public:
    static constexpr int kStartOverDelayMs = 3000;

    /// `measuring` starts and stops the measurement (the shared measurement controller when
    /// none is given; tests give their own).
    explicit NotificationService(RecorderProtocol* measuring = nullptr, QObject* parent = nullptr);
    ~NotificationService() override;

    /// The stored settings, or nothing when none are stored.
    std::shared_ptr<NoiseTimerInfo> currentTimerInfo() const;
    /// Stores `info` under "NotificationInfo" and writes the store out.
    void storeInfo(const NoiseTimerInfo& info);

    /// One sample measured while the application is not active: `level` whole dB-A without the
    /// calibration coefficient, `intervalSeconds` the time it stands for.
    void storeDBValue(int level, float intervalSeconds) override;

    /// Count 0, not yet handled.
    void resetServiceInfo();
    /// When the count is above `thresholdSeconds` and this period was not handled yet: marks it
    /// handled and, when the user allows alerts, posts the notification.
    void sendNotificationIfNeededWithMaxValueInSeconds(qint64 thresholdSeconds);
    void createLocalNotification();

    /// "%dmin" under an hour, else "%dh:%dmin" (5400 -> "1h:30min", 600 -> "10min").
    static QString timeFormattedSeconds(int seconds);
    /// ">85dB" without a waiting time, else ">85dB - 10min".
    static QString notificationBody(const NoiseTimerInfo& info);

    float storedTime() const { return storedTime_; }
    bool sentNotificationBefore() const { return sentNotificationBefore_; }

private:
    void requestDidFinish(const QString& error);
    RecorderProtocol& measuring() const;

    float storedTime_ = 0;
    bool sentNotificationBefore_ = false;
    RecorderProtocol* measuring_;
};
