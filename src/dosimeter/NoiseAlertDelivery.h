#pragma once
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

/// One local notification the noise alert asks for: shown at `fireDate` under `identifier`
/// (a new request replaces a pending one with the same identifier).
struct NoiseAlertRequest {
    QString identifier;
    QString title;
    QString body;
    QDateTime fireDate;
};

/// How the noise alert reaches the desktop's local notifications. The notification layer
/// implements it and start-up registers it (DosimeterStartup); completions may arrive on any
/// thread.
class NoiseAlertDelivery {
public:
    virtual ~NoiseAlertDelivery() = default;

    /// Asks the user to allow alerts, sounds and the badge (when not decided yet); the answer is
    /// read later through isAuthorized().
    virtual void requestAuthorization() = 0;
    /// Answers whether the user lets the application show alerts.
    virtual void isAuthorized(std::function<void(bool authorized)> completion) = 0;
    /// Schedules `request`; the completion gets an empty text or the error the layer reported.
    virtual void addRequest(const NoiseAlertRequest& request, std::function<void(const QString& error)> completion) = 0;

    /// The registered delivery; nullptr until start-up registers one.
    static std::shared_ptr<NoiseAlertDelivery> registered();
    static void setRegistered(std::shared_ptr<NoiseAlertDelivery> delivery);
};
