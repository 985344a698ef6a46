#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

#include "engine/inputs/DeviceInputDescription.h"
#include "profiles/BandsCount.h"
#include "profiles/SoundTuneBandModel.h"

using TuneBands = QList<std::shared_ptr<SoundTuneBandModel>>;

/// A microphone profile: a named frequency-response correction for one audio input. Its bands
/// (ascending frequency, eleven from 30 Hz to 20 kHz) give the calibration point list the
/// spectrum view applies; its optional main gain is the calibration coefficient the measurement
/// controller adds to the dB-A reading.
///
/// Archived under "id", "displayName", "inputDevice", "bandsCount" (always 10), "tuneBands" and
/// "mainGain" (absent when there is none): a stored format. Profiles have identity, not value
/// equality: deleting looks for the same object, selecting and updating compare profileId().
///
/// Threads: main thread (no locks).
class InputProfile : public Archivable {
public:
    /// A new profile: the eleven default bands at 0 dB and a 0 dB main gain.
    InputProfile(qint64 profileId, QString displayName, std::shared_ptr<DeviceInputDescription> inputDevice);
    /// A profile of stored values. A band list without a 20 kHz band gets one at the end,
    /// carrying the 16 kHz correction (the last 16 kHz band's, 0 without one), so profiles of
    /// the older ten-band layout stay flat from 16 to 20 kHz.
    InputProfile(qint64 profileId, QString displayName, std::shared_ptr<DeviceInputDescription> inputDevice,
                 TuneBands tuneBands, std::shared_ptr<MainGainTuneModel> mainGain);

    /// Decodes the profile fields; nullptr when "displayName", "inputDevice" or "tuneBands" is
    /// missing or of the wrong kind. `Profile` is InputProfile or PredefinedInputProfile.
    template <class Profile>
    static std::shared_ptr<Profile> initWithCoder(const KeyedDecoder& coder);

    qint64 profileId() const { return profileId_; }
    void setProfileId(qint64 profileId) { profileId_ = profileId; }
    QString displayName() const { return displayName_; }
    void setDisplayName(const QString& displayName) { displayName_ = displayName; }
    /// Never null.
    std::shared_ptr<DeviceInputDescription> inputDevice() const { return inputDevice_; }
    void setInputDevice(std::shared_ptr<DeviceInputDescription> inputDevice) { inputDevice_ = std::move(inputDevice); }
    BandsCount bandsCount() const { return bandsCount_; }
    void setBandsCount(BandsCount bandsCount) { bandsCount_ = bandsCount; }
    const TuneBands& tuneBands() const { return tuneBands_; }
    void setTuneBands(TuneBands tuneBands) { tuneBands_ = std::move(tuneBands); }
    /// None: the profile has no main gain, and applying it brings back the stored coefficient.
    std::shared_ptr<MainGainTuneModel> mainGain() const { return mainGain_; }
    void setMainGain(std::shared_ptr<MainGainTuneModel> mainGain) { mainGain_ = std::move(mainGain); }
    /// True after every construction; not archived.
    bool editable() const { return editable_; }
    void setEditable(bool editable) { editable_ = editable; }

    /// One point per band, in band order (CalibrationPointList); the main gain is not in it.
    QVariantList calibrationValues() const;
    /// Whether `values` is exactly what this profile installs: 11 well-formed points, each with
    /// a band of its frequency carrying its volume, phase 0 (in any order).
    bool matchesCalibrationValues(const QVariantList& values) const;
    /// Logs the input's name and a "frequency volume 0" line per band (the calibration text
    /// file form).
    void printCalibration() const;

    QString archiveClassName() const override;
    void encodeWithCoder(KeyedEncoder& coder) const override;

private:
    struct StoredFields;
    static std::optional<StoredFields> decodeFields(const KeyedDecoder& coder);

    qint64 profileId_;
    QString displayName_;
    std::shared_ptr<DeviceInputDescription> inputDevice_;
    BandsCount bandsCount_ = BandsCount::ten;
    TuneBands tuneBands_;
    std::shared_ptr<MainGainTuneModel> mainGain_;
    bool editable_ = true;
};

struct InputProfile::StoredFields {
    qint64 profileId;
    QString displayName;
    std::shared_ptr<DeviceInputDescription> inputDevice;
    TuneBands tuneBands;
    std::shared_ptr<MainGainTuneModel> mainGain;
};

template <class Profile>
std::shared_ptr<Profile> InputProfile::initWithCoder(const KeyedDecoder& coder)
{
    auto fields = decodeFields(coder);
    if (!fields)
        return nullptr;
    return std::make_shared<Profile>(fields->profileId, fields->displayName, std::move(fields->inputDevice),
                                     std::move(fields->tuneBands), std::move(fields->mainGain));
}
