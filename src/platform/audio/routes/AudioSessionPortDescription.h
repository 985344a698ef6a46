#pragma once
#include <QList>
#include <QString>

#include <optional>

// What the audio session tells about one input: the port, and the data sources (physical
// microphones or jacks) it can be narrowed to. Plain values; any thread.

/// Port types. The texts are stored inside archived input descriptions, so they never change.
namespace AudioSessionPortType {
inline const QString BuiltInMic = QStringLiteral("MicrophoneBuiltIn");
inline const QString HeadsetMic = QStringLiteral("MicrophoneWired");
inline const QString USBAudio = QStringLiteral("USBAudio");
inline const QString BluetoothHFP = QStringLiteral("BluetoothHFP");
inline const QString BluetoothA2DP = QStringLiteral("BluetoothA2DPOutput");
inline const QString BluetoothLE = QStringLiteral("BluetoothLE");
/// A source with no device behind it (a null, remapped or echo-cancelled source): an input to
/// record from, never a microphone that was plugged in.
inline const QString Virtual = QStringLiteral("Virtual");

inline bool isBluetooth(const QString& type)
{
    return type == BluetoothHFP || type == BluetoothA2DP || type == BluetoothLE;
}
}  // namespace AudioSessionPortType

/// Where a data source sits on the device. Stored texts, like the port types.
namespace AudioSessionOrientation {
inline const QString Top = QStringLiteral("Top");
inline const QString Bottom = QStringLiteral("Bottom");
inline const QString Front = QStringLiteral("Front");
inline const QString Back = QStringLiteral("Back");
inline const QString Left = QStringLiteral("Left");
inline const QString Right = QStringLiteral("Right");
}  // namespace AudioSessionOrientation

struct AudioSessionDataSourceDescription {
    /// Stable across runs and reconnections: profiles store it.
    qint64 dataSourceID = 0;
    QString dataSourceName;
    /// One of AudioSessionOrientation, when the device knows where the source sits.
    std::optional<QString> orientation;

    friend bool operator==(const AudioSessionDataSourceDescription&, const AudioSessionDataSourceDescription&) = default;
};

struct AudioSessionPortDescription {
    /// Unique and stable identifier of the port (profiles store it).
    QString UID;
    QString portName;
    /// One of AudioSessionPortType, or another type text the session reports.
    QString portType;
    QList<AudioSessionDataSourceDescription> dataSources;
    /// The data source asked for with setPreferredDataSource, and the one in use; either may
    /// be absent.
    std::optional<qint64> preferredDataSourceID;
    std::optional<qint64> selectedDataSourceID;

    friend bool operator==(const AudioSessionPortDescription&, const AudioSessionPortDescription&) = default;

    const AudioSessionDataSourceDescription* dataSource(std::optional<qint64> id) const
    {
        if (!id)
            return nullptr;
        for (const auto& source : dataSources)
            if (source.dataSourceID == *id)
                return &source;
        return nullptr;
    }
    const AudioSessionDataSourceDescription* preferredDataSource() const { return dataSource(preferredDataSourceID); }
    const AudioSessionDataSourceDescription* selectedDataSource() const { return dataSource(selectedDataSourceID); }
};
