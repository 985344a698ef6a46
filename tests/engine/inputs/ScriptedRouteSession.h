#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QThread>

#include <atomic>
#include <thread>

#include "platform/audio/AudioSession.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/foundation/NotificationCenter.h"

// An audio session whose inputs a test scripts: the only source of data sources with
// orientations and of Bluetooth headsets in the tests. It records what it is asked and the
// threads that read it.
class ScriptedRouteSession : public AudioRouteSession {
public:
    QList<AudioSessionPortDescription> inputs;
    QList<AudioSessionPortDescription> route;
    QSet<QString> refusedPorts;
    bool refuseDataSources = false;

    QStringList preferredInputs;                    // UIDs, in call order
    QList<std::pair<QString, qint64>> dataSources;  // (UID, data source), in call order
    mutable std::atomic<bool> readOffMainThread{false};

    QList<AudioSessionPortDescription> availableInputs() const override
    {
        noteReader();
        return inputs;
    }
    QList<AudioSessionPortDescription> currentRouteInputs() const override
    {
        noteReader();
        return route;
    }
    bool setPreferredInput(const AudioSessionPortDescription& port, QString* error) override
    {
        if (refusedPorts.contains(port.UID)) {
            *error = QStringLiteral("refused %1").arg(port.UID);
            return false;
        }
        preferredInputs.append(port.UID);
        return true;
    }
    bool setPreferredDataSource(const AudioSessionPortDescription& port,
                                const AudioSessionDataSourceDescription& dataSource, QString* error) override
    {
        dataSources.append({port.UID, dataSource.dataSourceID});
        if (refuseDataSources)
            *error = QStringLiteral("data source refused");
        return !refuseDataSources;
    }

    /// Posts a route change the way the platform does: from a thread of its own.
    static void postFromOwnThread(const QVariantMap& userInfo)
    {
        std::thread poster([userInfo] {
            NotificationCenter::defaultCenter().post(AudioSession::RouteChangeNotification, {}, userInfo);
        });
        poster.join();
    }
    static void postReasonFromOwnThread(uint reason)
    {
        postFromOwnThread({{AudioSession::RouteChangeReasonKey, reason}});
    }
    /// The input `routeBefore` (a port UID), in use until now, went away.
    static void postInputInUseGoneFromOwnThread(const QString& routeBefore)
    {
        postFromOwnThread({{AudioSession::RouteChangeReasonKey, uint(AudioSession::OldDeviceUnavailable)},
                           {AudioSession::RouteChangePreviousRouteKey, routeBefore}});
    }

private:
    void noteReader() const
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            readOffMainThread = true;
    }
};

namespace Ports {

inline AudioSessionDataSourceDescription source(qint64 id, const QString& name, std::optional<QString> orientation = {})
{
    return {id, name, std::move(orientation)};
}

inline AudioSessionPortDescription port(const QString& uid, const QString& name, const QString& type,
                                        QList<AudioSessionDataSourceDescription> sources = {},
                                        std::optional<qint64> selected = {})
{
    AudioSessionPortDescription p;
    p.UID = uid;
    p.portName = name;
    p.portType = type;
    p.dataSources = std::move(sources);
    p.selectedDataSourceID = selected;
    return p;
}

/// The built-in microphone of a phone: bottom, front and back microphones, front selected.
inline AudioSessionPortDescription phoneMicrophone()
{
    return port(QStringLiteral("Built-In Microphone"), QStringLiteral("iPhone Microphone"),
                AudioSessionPortType::BuiltInMic,
                {source(1, QStringLiteral("Bottom"), AudioSessionOrientation::Bottom),
                 source(2, QStringLiteral("Front"), AudioSessionOrientation::Front),
                 source(3, QStringLiteral("Back"), AudioSessionOrientation::Back)},
                2);
}

inline AudioSessionPortDescription headset()
{
    return port(QStringLiteral("Wired Headset"), QStringLiteral("Headset Microphone"), AudioSessionPortType::HeadsetMic);
}

inline AudioSessionPortDescription airPodsPro()
{
    return port(QStringLiteral("AA:BB:CC:00:11:22-tsco"), QStringLiteral("Anna's AirPods Pro"),
                AudioSessionPortType::BluetoothHFP);
}

}  // namespace Ports
