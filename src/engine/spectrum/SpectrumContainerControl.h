#pragma once
#include <QString>
#include <QVariantList>

#include <optional>

class DataProvideDelegate;

/// What code outside the spectrum views (the measurement controller, services) uses of the
/// shared spectrum container, without naming its widget class. snmSpectrum implements it;
/// SpectrumWrapper answers the shared one.
/// Main thread only.
class SpectrumContainerControl {
public:
    virtual ~SpectrumContainerControl() = default;

    /// The one receiver of every per-tick result (weak: a destroyed QObject delegate is dropped).
    virtual void setDelegate(DataProvideDelegate* delegate) = 0;
    virtual DataProvideDelegate* delegate() const = 0;

    /// Analyses the audio file at `filePath`, or the microphone when the path is empty; rebuilds
    /// the capture chain.
    virtual void setInputFile(const QString& filePath) = 0;

    /// Starts the display tick and capture, and records the analysed audio to
    /// `recordFilePath` (".caf"; empty: no record). The record's recorder starts at once (its
    /// metering feeds the readings), but its file begins only with beginRecordAudio().
    virtual void startAnimation(const QString& recordFilePath) = 0;
    /// The record's audio file begins with the audio from now on; what was captured since
    /// startAnimation() is dropped. Harmless without a record or once it has begun.
    virtual void beginRecordAudio() = 0;
    /// Stops the display tick, capture and the record.
    virtual void stopAnimation() = 0;

    /// Installs a linear calibration curve of the point dictionaries {"frequency", "volume",
    /// "phase"} (ascending frequency), replacing the previous one from the next display tick.
    virtual void setLinearCalibrationValues(const QVariantList& points) = 0;
    /// The points last installed, unchanged; none before the first.
    virtual std::optional<QVariantList> currentCalibrationValues() const = 0;

    /// A microphone profile's main gain in dB, added to every bin on top of the curve from the
    /// next display tick, so every level, band, spectrum and rating moves by it; 0 until set.
    /// The reading formulas take it off the level and add it to the reading
    /// (WeightedReadingFormulas::withMainGain), so readings move by exactly the gain too.
    virtual void setMainGain(int decibels) = 0;
    virtual int mainGain() const = 0;

    /// Asks the spectrum view to restart its held maximum and minimum curves at the next tick.
    virtual void resetMaxMinData() = 0;

    /// True while measuring the microphone is asked for but no audio arrives (no server, the
    /// source went away): the levels are stale.
    virtual bool isAudioMissing() const { return false; }
    /// True once the record's audio file could not be written on (the storage is full): the
    /// record holds what came before.
    virtual bool hasRecordWriteFailed() const { return false; }

    /// While true the capture controller ignores audio-session interruptions, route changes and
    /// media-services resets (the hearing test plays its tones through its own output then).
    virtual void setStopAllActions(bool stop) { (void)stop; }

    /// Metering of the record's audio recorder: average power of channel 0 in whole dBFS
    /// (truncated toward zero, floor -160); 0 while no record has been started.
    virtual int getRecorderPeakPowerForChannel() = 0;
};
