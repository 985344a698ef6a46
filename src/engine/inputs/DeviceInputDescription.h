#pragma once
#include <QIcon>
#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

#include "platform/audio/routes/AudioSessionPortDescription.h"
#include "platform/foundation/KeyedArchive.h"

/// One audio input: a port of the audio session, optionally narrowed to one of its data
/// sources (one physical microphone). Microphone profiles keep it, archived, as the key of the
/// input they belong to, so the archive keys ("portId", "portName", "portType",
/// "dataSourceName", "dataSourceId", "dataSourceOrientation") are a stored format.
///
/// Threads: main thread (the connection state and the selection read the input tracking
/// service, which lives there).
class DeviceInputDescription : public Archivable {
public:
    DeviceInputDescription(QString portId, QString portName, QString portType,
                           std::optional<QString> dataSourceName = std::nullopt,
                           std::optional<qint64> dataSourceId = std::nullopt,
                           std::optional<QString> dataSourceOrientation = std::nullopt);

    /// A description of `port` narrowed to its preferred data source, else its selected one,
    /// else to none. `Description` is DeviceInputDescription or FakeDeviceInputDescription.
    template <class Description = DeviceInputDescription>
    static std::shared_ptr<Description> initWithPort(const AudioSessionPortDescription& port);

    /// A description decoded from an archive, or nullptr when "portId", "portName" or
    /// "portType" is missing or not a string. Data-source fields of the wrong kind stay empty.
    template <class Description>
    static std::shared_ptr<Description> initWithCoder(const KeyedDecoder& coder);

    QString portId() const { return portId_; }
    void setPortId(const QString& portId) { portId_ = portId; }
    QString portName() const { return portName_; }
    void setPortName(const QString& portName) { portName_ = portName; }
    /// One of AudioSessionPortType or another type text the session reports.
    QString portType() const { return portType_; }
    void setPortType(const QString& portType) { portType_ = portType; }
    std::optional<QString> dataSourceName() const { return dataSourceName_; }
    void setDataSourceName(std::optional<QString> name) { dataSourceName_ = std::move(name); }
    /// One of AudioSessionOrientation.
    std::optional<QString> dataSourceOrientation() const { return dataSourceOrientation_; }
    void setDataSourceOrientation(std::optional<QString> orientation) { dataSourceOrientation_ = std::move(orientation); }
    std::optional<qint64> dataSourceId() const { return dataSourceId_; }
    void setDataSourceId(std::optional<qint64> id) { dataSourceId_ = id; }

    /// Whether the input can be used now. Built-in: always. Bluetooth: the stored flag is set
    /// and this port is the last Bluetooth entry of the tracking service's connected external
    /// inputs. Other types: the stored flag. The flag starts false and is never archived.
    virtual bool inputDeviceConnected() const;
    void setInputDeviceConnected(bool connected) { inputDeviceConnected_ = connected; }

    /// The text shown for the input: the port name, with the data source in parentheses when
    /// there is one; the built-in microphone is prefixed with the localised "built-in" text and
    /// loses every "iPhone ".
    QString displayName() const;
    /// As displayName(), but a built-in data source is shown by its orientation alone.
    QString shortDisplayName() const;
    /// The data-source name, else the headset model, else the localised "external microphone".
    QString shortDescription() const;

    /// Headset recognition: only Bluetooth hands-free ports, by their lower-cased name.
    bool isAirpodsMax() const;
    bool isAirpodsPro() const;
    /// Also true for the Pro and Max models.
    bool isAirpods() const;
    bool isAnyAirpods() const;

    /// The asset name of the input's icon ("frontMicLogo", "wiredMicLogo", ...).
    QString inputLogoImageName() const;
    /// The icon as a template image (a mask to be tinted); null when the asset is missing.
    QIcon inputLogoImage() const;

    /// Makes this input the session's preferred input: every available port with this port
    /// identifier is narrowed to the data source with this identifier and handed to the
    /// tracking service's setPreferredInput(). Failures are logged; nothing is reported.
    virtual void selectCurrentSource();

    /// Whether `other` describes the same input: the same port identifier, or, when `other` is
    /// a fake, the same port name in any letter case. Not symmetric between plain descriptions
    /// and fakes, so never use it as the equality of a hashed container.
    virtual bool matches(const DeviceInputDescription* other) const;

    QString archiveClassName() const override;
    void encodeWithCoder(KeyedEncoder& coder) const override;

protected:
    bool isBuiltIn() const { return portType_ == AudioSessionPortType::BuiltInMic; }
    bool storedConnectionFlag() const { return inputDeviceConnected_; }

private:
    bool isHandsFreeNamed(const QString& lowerCaseFragment) const;

    QString portId_;
    bool inputDeviceConnected_ = false;
    QString portName_;
    std::optional<QString> dataSourceName_;
    std::optional<QString> dataSourceOrientation_;
    QString portType_;
    std::optional<qint64> dataSourceId_;
};

Q_DECLARE_METATYPE(std::shared_ptr<DeviceInputDescription>)

template <class Description>
std::shared_ptr<Description> DeviceInputDescription::initWithPort(const AudioSessionPortDescription& port)
{
    const AudioSessionDataSourceDescription* source = port.preferredDataSource();
    if (!source)
        source = port.selectedDataSource();
    if (!source)
        return std::make_shared<Description>(port.UID, port.portName, port.portType);
    return std::make_shared<Description>(port.UID, port.portName, port.portType, source->dataSourceName,
                                         source->dataSourceID, source->orientation);
}

namespace DeviceInputArchive {
struct Fields {
    QString portId;
    QString portName;
    QString portType;
    std::optional<QString> dataSourceName;
    std::optional<qint64> dataSourceId;
    std::optional<QString> dataSourceOrientation;
};
/// The archived fields, or nothing when a required one is missing or not a string.
std::optional<Fields> decode(const KeyedDecoder& coder);
}  // namespace DeviceInputArchive

template <class Description>
std::shared_ptr<Description> DeviceInputDescription::initWithCoder(const KeyedDecoder& coder)
{
    const auto fields = DeviceInputArchive::decode(coder);
    if (!fields)
        return nullptr;
    return std::make_shared<Description>(fields->portId, fields->portName, fields->portType, fields->dataSourceName,
                                         fields->dataSourceId, fields->dataSourceOrientation);
}
