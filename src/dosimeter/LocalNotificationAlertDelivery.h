#pragma once
#include "dosimeter/NoiseAlertDelivery.h"

/// The noise alert's way to the desktop: the application's local-notification centre
/// (UserNotificationCenter). The alert is a one-time calendar trigger at its fire date, with the
/// default sound and, when the remote switch "localNotificationBadge" is on, badge 1.
/// Any thread; completions come on the main thread.
class LocalNotificationAlertDelivery : public NoiseAlertDelivery {
public:
    void requestAuthorization() override;
    void isAuthorized(std::function<void(bool authorized)> completion) override;
    void addRequest(const NoiseAlertRequest& request, std::function<void(const QString& error)> completion) override;
};
