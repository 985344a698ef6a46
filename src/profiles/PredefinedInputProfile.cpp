/*
 * Makes the factory profiles for built-in microphones and AirPods, and registers their class with
 * the archive so stored ones decode back as this type. build() walks the audio session's built-in
 * microphone ports, makes one profile per data source, picks a curve by the source's orientation
 * and writes it into the profile's bands and main gain through applyCurve. Three fixed headset
 * descriptions follow, each with its own curve.
 */
#include "profiles/PredefinedInputProfile.h"

#include <QHash>

#include <array>

#include "engine/inputs/FakeDeviceInputDescription.h"
#include "platform/audio/routes/AudioRouteSession.h"
#include "profiles/CalibrationPointList.h"

namespace {

// Runs during static initialisation, before any archive is read; the name registered here must
// equal the one archiveClassName() returns for saved factory profiles to find this decoder.
const bool predefinedClassRegistered = [] {
    ArchiveRegistry::registerClass(QStringLiteral("PredefinedInputProfile"), [](const KeyedDecoder& coder) {
        return std::shared_ptr<Archivable>(InputProfile::initWithCoder<PredefinedInputProfile>(coder));
    });
    return true;
}();

/// Corrections in dB for the default band frequencies (30 Hz ... 20 kHz), and the main gain.
struct FactoryCurve {
    // One correction per default band frequency, in the same order, so index 0 belongs to the
    // lowest band.
    std::array<qint64, 11> bands;
    qint64 mainGain;
};

const FactoryCurve builtInBackCurve{{-5, 6, 1, 5, 0, 5, -4, 4, 1, 2, 2}, -3};
const FactoryCurve builtInFrontCurve{{-9, 1, 5, 3, 3, 4, 4, 2, 1, 0, 0}, 0};
const FactoryCurve builtInOtherCurve{{-2, 8, 1, 4, 2, 4, 4, 0, 5, 3, 3}, -2};
const FactoryCurve airPodsMaxCurve{{0, 8, 11, 4, 2, -1, -2, -7, 0, 0, 0}, -6};
const FactoryCurve airPodsCurve{{-17, 12, 19, 6, 8, 4, 0, -2, 0, 0, 0}, -8};

void applyCurve(InputProfile& profile, const FactoryCurve& curve)
{
    TuneBands bands;
    const QList<qint64>& frequencies = CalibrationPointList::defaultBandFrequencies();
    // The curve is read by the position in the frequency list, so the list and the curve array
    // must both have eleven entries.
    for (qsizetype i = 0; i < frequencies.size(); ++i)
        bands.append(std::make_shared<SoundTuneBandModel>(frequencies[i], curve.bands[i], 0));
    // The band list and the main gain are replaced as a whole, not merged with what the profile
    // held.
    profile.setTuneBands(std::move(bands));
    profile.setMainGain(std::make_shared<MainGainTuneModel>(curve.mainGain));
}

std::shared_ptr<PredefinedInputProfile> profileFor(std::shared_ptr<DeviceInputDescription> input)
{
    const QString name = input->displayName();
    // The identifier is the hash of the display name, so two inputs shown under the same name get
    // the same identifier.
    return std::make_shared<PredefinedInputProfile>(static_cast<qint64>(qHash(name)), name, std::move(input));
}

// The phone curves were measured for microphones at a known place on the device. A data source
// that does not say where it sits (a desktop sound card's port) gets no curve: the flat profile.
const FactoryCurve* curveForOrientation(const std::optional<QString>& orientation)
{
    // No orientation gives no curve; any orientation other than Back or Front gets the third
    // built-in curve.
    if (!orientation)
        return nullptr;
    if (*orientation == AudioSessionOrientation::Back)
        return &builtInBackCurve;
    if (*orientation == AudioSessionOrientation::Front)
        return &builtInFrontCurve;
    return &builtInOtherCurve;
}

}  // namespace

QString PredefinedInputProfile::archiveClassName() const
{
    return QStringLiteral("PredefinedInputProfile");
}

QList<std::shared_ptr<PredefinedInputProfile>> PredefinedProfiles::build()
{
    QList<std::shared_ptr<PredefinedInputProfile>> profiles;
    for (const AudioSessionPortDescription& port : AudioRouteSession::shared()->availableInputs()) {
        if (port.portType != AudioSessionPortType::BuiltInMic)
            continue;
        // A port without data sources yields a single profile for the port itself, with no curve
        // applied.
        if (port.dataSources.isEmpty()) {
            profiles.append(profileFor(std::make_shared<DeviceInputDescription>(port.UID, port.portName, port.portType)));
            continue;
        }
        for (const AudioSessionDataSourceDescription& source : port.dataSources) {
            auto input = std::make_shared<DeviceInputDescription>(port.UID, port.portName, port.portType,
                                                                  source.dataSourceName, source.dataSourceID,
                                                                  source.orientation);
            input->setInputDeviceConnected(true);
            auto profile = profileFor(std::move(input));
            if (const FactoryCurve* curve = curveForOrientation(source.orientation))
                applyCurve(*profile, *curve);
            profiles.append(std::move(profile));
        }
    }

    // Fake descriptions with fixed port ids and the hands-free Bluetooth type, added whatever is
    // connected, so these profiles exist even when no headset is present.
    const struct {
        const char* portId;
        const char* name;
        const FactoryCurve& curve;
    } headsets[] = {{"FakeIdAirPodsMax", "AirPods Max", airPodsMaxCurve},
                    {"FakeIdAirPodsPro", "AirPods Pro", airPodsMaxCurve},
                    {"FakeIdAirPods", "AirPods", airPodsCurve}};
    for (const auto& headset : headsets) {
        auto profile = profileFor(std::make_shared<FakeDeviceInputDescription>(
            QString::fromLatin1(headset.portId), QString::fromLatin1(headset.name), AudioSessionPortType::BluetoothHFP));
        applyCurve(*profile, headset.curve);
        profiles.append(std::move(profile));
    }
    return profiles;
}
