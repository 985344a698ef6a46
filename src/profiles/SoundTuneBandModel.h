#pragma once
#include <QtGlobal>

#include <memory>

#include "platform/foundation/KeyedArchive.h"

/// One correction band of a microphone profile: at `frequency` (Hz) the reading is raised by
/// `fixValue` whole decibels. `currentValue` is a working value kept for the tuning screen and
/// never used in a calibration. Archived under "frequency", "fixValue", "currentValue" (a stored
/// format). Bands have identity, not value equality: screens edit band objects in place.
///
/// Threads: main thread (no locks).
class SoundTuneBandModel : public Archivable {
public:
    SoundTuneBandModel(qint64 frequency, qint64 fixValue, qint64 currentValue);

    qint64 frequency() const { return frequency_; }
    void setFrequency(qint64 frequency) { frequency_ = frequency; }
    qint64 fixValue() const { return fixValue_; }
    void setFixValue(qint64 fixValue) { fixValue_ = fixValue; }
    qint64 currentValue() const { return currentValue_; }
    void setCurrentValue(qint64 currentValue) { currentValue_ = currentValue; }

    QString archiveClassName() const override;
    void encodeWithCoder(KeyedEncoder& coder) const override;

    /// The three archived integers (a missing one reads as 0).
    struct Fields {
        qint64 frequency;
        qint64 fixValue;
        qint64 currentValue;
    };
    static Fields decodeFields(const KeyedDecoder& coder);

private:
    qint64 frequency_;
    qint64 fixValue_;
    qint64 currentValue_;
};

/// A profile's main gain: frequency 0, the gain in whole decibels in fixValue(). Its own class
/// marks the value as a main gain in the archive.
class MainGainTuneModel final : public SoundTuneBandModel {
public:
    using SoundTuneBandModel::SoundTuneBandModel;
    /// A main gain of `gainDb`.
    explicit MainGainTuneModel(qint64 gainDb = 0) : SoundTuneBandModel(0, gainDb, 0) {}

    QString archiveClassName() const override;
};
