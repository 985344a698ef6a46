#pragma once
#include "platform/notifications/UserNotificationCenter.h"

/// The question the desktop asks before the application may send notifications: an alert over
/// the screen in front with "Don't Allow" and "Allow", as a phone shows its own prompt. The
/// permission overlay of the asking screen stays visible around it.
/// Main thread only.
class NotificationPermissionAlert : public NotificationAuthorizationPrompt {
public:
    void askForAuthorization(std::function<void(bool granted)> answer) override;
};
