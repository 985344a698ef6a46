#pragma once
#include <QString>
#include <QVariantMap>

#include "platform/foundation/KeyedArchive.h"

/// One sample of a running ear test: the tone's level and frequency at the moment the user was
/// holding the hearing button. Archived with the keys "timestamp", "gain" and "frequency".
/// A plain value; any thread.
class ResultItemModel : public Archivable {
public:
    static constexpr auto kClassName = "ResultItemModel";

    ResultItemModel() = default;
    ResultItemModel(qint64 timestamp, qint64 gain, qint64 frequency)
        : timestamp_(timestamp), gain_(gain), frequency_(frequency) {}
    /// From the tracking controller's result dictionary: the whole parts of "timestamp",
    /// "gain" and "frequency" (a fractional timestamp is truncated).
    static ResultItemModel initWithDictionary(const QVariantMap& dictionary);

    /// Seconds since 1970 when the sample was taken.
    qint64 timestamp() const { return timestamp_; }
    /// Tone level in dB relative to full scale (20·log10 of the linear gain; 0 or below).
    qint64 gain() const { return gain_; }
    /// Tone frequency in Hz at that moment.
    qint64 frequency() const { return frequency_; }

    QString archiveClassName() const override { return QString::fromLatin1(kClassName); }
    void encodeWithCoder(KeyedEncoder& coder) const override;
    static std::shared_ptr<Archivable> decode(const KeyedDecoder& decoder);

    bool operator==(const ResultItemModel& other) const
    {
        return timestamp_ == other.timestamp_ && gain_ == other.gain_ && frequency_ == other.frequency_;
    }

private:
    qint64 timestamp_ = 0;
    qint64 gain_ = 0;
    qint64 frequency_ = 0;
};
