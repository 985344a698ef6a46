#pragma once
#include <QCoreApplication>

#include "services/RemoteFeatureFlags.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace AppTestSupport {

/// Ends the "process" as far as the app's state goes and starts it again on the same files: the
/// store is flushed and reopened, and every shared instance starts anew.
inline void relaunch()
{
    UserDefaults::standard().synchronize();
    QCoreApplication::sendPostedEvents();
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
}

/// Serves `json` as the remote configuration from a server on 127.0.0.1 and lets the flags fetch
/// and apply it; answers whether "kDidGetFirebaseConfig" came.
inline bool applyRemoteConfiguration(const QByteArray& json)
{
    LoopbackHttpServer server([json](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, json, {}};
    });
    UserDefaults::standard().setString(server.url().toString(), QString::fromLatin1(RemoteConfig::kRemoteConfigURLKey));
    bool announced = false;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        nullptr, QString::fromLatin1(kDidGetFirebaseConfig), [&](const Notification&) { announced = true; });
    RemoteFeatureFlags::updateVariablesFromServer();
    TestSupport::waitUntil([&] { return announced; });
    NotificationCenter::defaultCenter().removeObserver(token);
    return announced;
}

}  // namespace AppTestSupport
