#pragma once
#include <QJsonDocument>

#include <memory>

#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/push/PushServiceClient.h"
#include "services/FirstStartNotificationManager.h"
#include "support/AppTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

/// What using a feature tells the world outside the screen: the push-service requests that
/// reach a push endpoint on 127.0.0.1, and the first-start reminders of the features still
/// pending. Made after the remote configuration of the test is applied (it switches the push
/// service on and schedules the whole reminder series). Main thread only.
class FeatureUseProbe {
public:
    FeatureUseProbe()
        : pushService_(LoopbackHttpServer::answering(200, "{}"))
    {
        EXPECT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"pushwooshLogicEnabled": true})"));
        UserDefaults::standard().setString(pushService_.url().toString(), QString::fromLatin1(PushServiceClient::kEndpointKey));
        FirstStartNotificationManager::addNotificationsWithTypes(FirstStartNotificationManager::notificationTypes(), false);
    }

    /// "path body" of each push request received so far.
    QStringList pushRequests() const
    {
        QStringList lines;
        for (const LoopbackHttpServer::Request& request : pushService_.requests())
            lines << QString::fromUtf8(request.path + ' ' + QJsonDocument::fromJson(request.body).toJson(QJsonDocument::Compact));
        return lines;
    }

    /// Waits until the push service has received `line` ("path body").
    bool waitForPush(const QString& line) const
    {
        return TestSupport::waitUntil([&] { return pushRequests().contains(line); });
    }

    /// The notification types of the pending reminders, once every answer asked for so far is in.
    QList<int> pendingReminderTypes() const
    {
        bool answered = false;
        UserNotificationCenter::current().getPendingNotificationRequests([&](const QList<NotificationRequest>&) { answered = true; });
        TestSupport::waitUntil([&] { return answered; });
        QList<int> types;
        for (const NotificationRequest& request : UserNotificationCenter::current().pendingNotificationRequests())
            types << FirstStartNotificationManager::notificationTypeForNotificationId(request.identifier);
        return types;
    }

    /// Waits until no reminder of `type` is pending.
    bool waitUntilWithdrawn(int type) const
    {
        return TestSupport::waitUntil([&] { return !pendingReminderTypes().contains(type); });
    }

private:
    LoopbackHttpServer pushService_;
};
