#pragma once
// Helpers of the records tests: remote switches served from 127.0.0.1, stored record arrays,
// and small file helpers.
#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVariantList>

#include "services/RemoteFeatureFlags.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace RecordsTest {

/// Fetches `json` as the remote configuration from a server on 127.0.0.1 and waits until it is
/// applied. Answers false when it was not announced in time.
inline bool applyRemoteConfiguration(const QByteArray& json)
{
    LoopbackHttpServer server([json](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::Response{200, json, {}};
    });
    UserDefaults::standard().setString(server.url(QStringLiteral("/remote-config")).toString(),
                                       QString::fromLatin1(RemoteConfig::kRemoteConfigURLKey));
    bool applied = false;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        nullptr, QString::fromLatin1(kDidGetFirebaseConfig), [&](const Notification&) { applied = true; });
    RemoteFeatureFlags::updateVariablesFromServer();
    const bool done = TestSupport::waitUntil([&] { return applied; });
    NotificationCenter::defaultCenter().removeObserver(token);
    return done;
}

inline bool enableExtendedCsv()
{
    return applyRemoteConfiguration(R"({"extendedCSVEnabled": true})");
}

inline QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool writeFile(const QString& path, const QByteArray& bytes = QByteArrayLiteral("x"))
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace RecordsTest
