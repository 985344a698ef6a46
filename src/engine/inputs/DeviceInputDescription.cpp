/*
 * Builds, shows and archives descriptions of audio inputs. Decoding reads the six archive keys
 * through typed helpers into DeviceInputArchive::Fields, and registry entries made at static
 * initialisation build the plain or the fake class from them; encoding writes the same keys back.
 * Display names, the short description and the icon name come from the port type, the port name
 * and the optional data source, with headset models recognised by name. Connection state and
 * selection go through the tracking service's shared instance and the route session.
 */
#include "engine/inputs/DeviceInputDescription.h"

#include "engine/inputs/DeviceInputsService.h"
#include "engine/inputs/FakeDeviceInputDescription.h"
#include "engine/inputs/InputsLog.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/StoredValue.h"

namespace {

// Renaming a key leaves earlier archives without it: a missing port key makes decoding fail, and a
// missing data-source key leaves that field empty.
const QString kPortIdKey = QStringLiteral("portId");
const QString kPortNameKey = QStringLiteral("portName");
const QString kPortTypeKey = QStringLiteral("portType");
const QString kDataSourceNameKey = QStringLiteral("dataSourceName");
const QString kDataSourceIdKey = QStringLiteral("dataSourceId");
const QString kDataSourceOrientationKey = QStringLiteral("dataSourceOrientation");

// The device word the built-in names carry on phones; the shown names leave it out.
const QString kDeviceWord = QStringLiteral("iPhone ");

// Only a value that is a QString counts; a number or other type stored under the key gives nullopt
// instead of being converted.
std::optional<QString> stringValue(const KeyedDecoder& coder, const QString& key)
{
    const QVariant value = coder.decode(key);
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> integerValue(const KeyedDecoder& coder, const QString& key)
{
    const QVariant value = coder.decode(key);
    if (!StoredValue::isNumber(value))
        return std::nullopt;
    return value.toLongLong();
}

// Runs once during static initialisation of this file. Both archived class names decode the same
// fields and differ only in the class built; a failed decode hands the registry a null pointer.
const bool registered = [] {
    ArchiveRegistry::registerClass(QStringLiteral("DeviceInputDescription"), [](const KeyedDecoder& coder) {
        return std::shared_ptr<Archivable>(DeviceInputDescription::initWithCoder<DeviceInputDescription>(coder));
    });
    ArchiveRegistry::registerClass(QStringLiteral("FakeDeviceInputDescription"), [](const KeyedDecoder& coder) {
        return std::shared_ptr<Archivable>(DeviceInputDescription::initWithCoder<FakeDeviceInputDescription>(coder));
    });
    return true;
}();

}  // namespace

// The three port fields are required together, while each data-source field is read on its own, so
// an archive can carry a name without an identifier.
std::optional<DeviceInputArchive::Fields> DeviceInputArchive::decode(const KeyedDecoder& coder)
{
    const auto portId = stringValue(coder, kPortIdKey);
    const auto portName = stringValue(coder, kPortNameKey);
    const auto portType = stringValue(coder, kPortTypeKey);
    if (!portId || !portName || !portType)
        return std::nullopt;
    return Fields{*portId,
                  *portName,
                  *portType,
                  stringValue(coder, kDataSourceNameKey),
                  integerValue(coder, kDataSourceIdKey),
                  stringValue(coder, kDataSourceOrientationKey)};
}

DeviceInputDescription::DeviceInputDescription(QString portId, QString portName, QString portType,
                                               std::optional<QString> dataSourceName,
                                               std::optional<qint64> dataSourceId,
                                               std::optional<QString> dataSourceOrientation)
    : portId_(std::move(portId)),
      portName_(std::move(portName)),
      dataSourceName_(std::move(dataSourceName)),
      dataSourceOrientation_(std::move(dataSourceOrientation)),
      portType_(std::move(portType)),
      dataSourceId_(dataSourceId)
{
}

bool DeviceInputDescription::inputDeviceConnected() const
{
    if (isBuiltIn())
        return true;
    // Non-Bluetooth inputs report the stored flag, and a Bluetooth input whose flag is false
    // counts as unconnected without asking the service.
    if (!AudioSessionPortType::isBluetooth(portType_) || !inputDeviceConnected_)
        return inputDeviceConnected_;
    // Of several Bluetooth inputs only the last one connected is in use.
    const auto inputs = DeviceInputsService::sharedService().connectedExternalInputs();
    // Walks the list from its end, and the first Bluetooth entry met decides: true only when it
    // has this port identifier. With no Bluetooth entry at all the answer is false.
    for (auto it = inputs.rbegin(); it != inputs.rend(); ++it) {
        if (AudioSessionPortType::isBluetooth((*it)->portType()))
            return (*it)->portId() == portId_;
    }
    return false;
}

QString DeviceInputDescription::displayName() const
{
    if (!dataSourceName_)
        return portName_;
    // For a port named "Mic" with data source "Front" this is "Mic (Front)"; a built-in input also
    // gets the localised text and a space in front.
    const QString withSource = portName_ + QStringLiteral(" (") + *dataSourceName_ + QLatin1Char(')');
    if (!isBuiltIn())
        return withSource;
    QString text = Localization::localizedString(QStringLiteral("microphone_setup.built_it")) + QLatin1Char(' ')
                 + withSource;
    // QString::remove drops every case-sensitive occurrence, including any inside the localised
    // prefix.
    return text.remove(kDeviceWord);
}

QString DeviceInputDescription::shortDisplayName() const
{
    if (!dataSourceName_)
        return portName_;
    if (!isBuiltIn())
        return portName_ + QStringLiteral(" (") + *dataSourceName_ + QLatin1Char(')');
    // Where the device does not say where its microphones sit, their own names tell them apart.
    if (!dataSourceOrientation_)
        return *dataSourceName_;
    // Copied first because the method is const and remove() changes the string in place.
    return QString(*dataSourceOrientation_).remove(kDeviceWord);
}

QString DeviceInputDescription::shortDescription() const
{
    if (dataSourceName_)
        return *dataSourceName_;
    // Model names as the headsets are sold; not translated.
    if (isAirpodsMax())
        return QStringLiteral("Airpods Max");
    // The order matters: isAirpods() matches any hands-free name containing "airpods", so the Max
    // and Pro tests must come first.
    if (isAirpodsPro())
        return QStringLiteral("Airpods Pro");
    if (isAirpods())
        return QStringLiteral("Airpods");
    return Localization::localizedString(QStringLiteral("mic_profile.external_profile.short_description"));
}

bool DeviceInputDescription::isHandsFreeNamed(const QString& lowerCaseFragment) const
{
    // Only an exact BluetoothHFP type qualifies, so an A2DP or LE port with the same name is never
    // recognised. The name is lower-cased here; the fragment must already be.
    return portType_ == AudioSessionPortType::BluetoothHFP && portName_.toLower().contains(lowerCaseFragment);
}

bool DeviceInputDescription::isAirpodsMax() const
{
    return isHandsFreeNamed(QStringLiteral("airpods max"));
}

bool DeviceInputDescription::isAirpodsPro() const
{
    return isHandsFreeNamed(QStringLiteral("airpods pro"));
}

bool DeviceInputDescription::isAirpods() const
{
    return isHandsFreeNamed(QStringLiteral("airpods"));
}

bool DeviceInputDescription::isAnyAirpods() const
{
    return isAirpods() || isAirpodsPro() || isAirpodsMax();
}

QString DeviceInputDescription::inputLogoImageName() const
{
    // A built-in data source without an orientation gives micLogo. No data source at all, or
    // Front, gives the front icon; Back gives the back icon, and any other orientation gives the
    // bottom icon.
    if (isBuiltIn()) {
        // One of several built-in microphones at an unknown place: a plain microphone.
        if (dataSourceName_ && !dataSourceOrientation_)
            return QStringLiteral("micLogo");
        if (!dataSourceOrientation_ || *dataSourceOrientation_ == AudioSessionOrientation::Front)
            return QStringLiteral("frontMicLogo");
        if (*dataSourceOrientation_ == AudioSessionOrientation::Back)
            return QStringLiteral("backMicLogo");
        return QStringLiteral("bottomMicLogo");
    }
    // Wired inputs are tested before headsets, and the headset models before generic Bluetooth; a
    // hands-free port that is not one of the Airpods models falls through to micLogo.
    if (portType_ == AudioSessionPortType::HeadsetMic || portType_ == AudioSessionPortType::USBAudio)
        return QStringLiteral("wiredMicLogo");
    if (isAirpodsMax())
        return QStringLiteral("airpodsMaxLogo");
    if (isAirpodsPro())
        return QStringLiteral("airpodsProLogo");
    if (isAirpods())
        return QStringLiteral("airpodsLogo");
    if (portType_ == AudioSessionPortType::BluetoothA2DP || portType_ == AudioSessionPortType::BluetoothLE)
        return QStringLiteral("headphonesLogo");
    return QStringLiteral("micLogo");
}

QIcon DeviceInputDescription::inputLogoImage() const
{
    const QString path = Bundle::pathForResource(inputLogoImageName(), QStringLiteral("svg"), QStringLiteral("inputs"));
    if (path.isEmpty())
        return {};
    QIcon icon(path);
    icon.setIsMask(true);
    return icon;
}

void DeviceInputDescription::selectCurrentSource()
{
    const auto session = AudioRouteSession::shared();
    const QList<AudioSessionPortDescription> ports = session->availableInputs();
    // Each port whose UID equals portId_ is handed on, even when none of its data sources matches.
    // With no dataSourceId_, no source compares equal and the port goes on unchanged.
    for (const AudioSessionPortDescription& port : ports) {
        if (port.UID != portId_)
            continue;
        // The list was read before narrowing: the port handed on must name the data source
        // just asked for, so the current device describes it.
        AudioSessionPortDescription narrowed = port;
        for (const AudioSessionDataSourceDescription& source : port.dataSources) {
            if (source.dataSourceID != dataSourceId_)
                continue;
            QString error;
            // On failure, narrowed keeps the port's own preferred data source, so the description
            // the service builds follows that one.
            if (session->setPreferredDataSource(port, source, &error))
                narrowed.preferredDataSourceID = source.dataSourceID;
            else
                qCWarning(lcInputs).noquote() << error;
        }
        // The service replaces its current device only if the session accepts the port.
        DeviceInputsService::sharedService().setPreferredInput(narrowed);
    }
}

bool DeviceInputDescription::matches(const DeviceInputDescription* other) const
{
    if (!other)
        return false;
    // Port identifiers decide for every kind of `other`; only for a fake is the case-insensitive
    // port name a second way to match.
    if (other->portId_ == portId_)
        return true;
    return dynamic_cast<const FakeDeviceInputDescription*>(other)
        && other->portName_.toLower() == portName_.toLower();
}

QString DeviceInputDescription::archiveClassName() const
{
    return QStringLiteral("DeviceInputDescription");
}

// Optional fields are written only when present, so an empty one is an absent key in the archive;
// the connection flag is not written.
void DeviceInputDescription::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(kPortIdKey, portId_);
    coder.encode(kPortNameKey, portName_);
    coder.encode(kPortTypeKey, portType_);
    if (dataSourceName_)
        coder.encode(kDataSourceNameKey, *dataSourceName_);
    if (dataSourceId_)
        coder.encode(kDataSourceIdKey, *dataSourceId_);
    if (dataSourceOrientation_)
        coder.encode(kDataSourceOrientationKey, *dataSourceOrientation_);
}
