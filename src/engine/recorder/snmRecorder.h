#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "platform/foundation/WeakDelegate.h"
#include "engine/recorder/DoseFeedThrottle.h"
#include "engine/recorder/ReadingStatistics.h"
#include "engine/recorder/RecorderProtocol.h"
#include "engine/recorder/snmRecorderProtocol.h"
#include "engine/spectrum/DataProvideDelegate.h"

class NoiseAlertFeed;
template <class T>
class SharedInstance;
class RecordFiles;
class SpectrumContainerControl;

/// The measurement controller: starts and stops a measurement, turns the weighted levels of
/// the shared spectrum container into the whole-decibel reading of the selected weighting
/// (stored "weighting": "dB-A", "dB-B", "dB-C", "dB-Z", "NR", "NC"), keeps the running peak,
/// maximum, minimum and average, and answers them as the readings dictionary
/// {"peak", "max", "avg", "min"}. It feeds the day's dose store, the noise alert and, when
/// enabled, the health store with the A-weighted level. The record files, the noise alert and the
/// health store are services of later folders, reached through the interfaces of
/// engine/services that start-up registers.
///
/// It is the container's delegate (the container calls the level handlers on every display
/// tick) and reaches the container only through SpectrumWrapper, so it names no widget.
///
/// A record's CSV keeps the weighting it started with (the one its header names): changing the
/// weighting mid-record restarts the shown statistics in the new weighting, while the CSV goes on
/// with its own statistics in the record's weighting, so its values never jump to another scale
/// under an unchanged header.
///
/// Threads: the main thread for everything, except calibratedValue(), setMaxVal() and
/// setMinVal(), which any thread may call (the statistics lock themselves).
/// getReadings() asks the spectrum container whether audio arrives, so it is main-thread only
/// (a worker thread that needs readings gets them handed over, as the camera composer does).
class snmRecorder : public QObject, public DataProvideDelegate, public RecorderProtocol {
    Q_OBJECT
public:
    /// Posted on the main thread 2 s after the first refusal of microphone access in this
    /// process, and after every refusal the user gives in the microphone question that a start
    /// puts; the application presents it as an alert. User info: "title", "message", "okTitle"
    /// (the cancel action) and "settingsTitle" (the action that opens the application's settings).
    static inline const QString PermissionDeniedAlertNotification = QStringLiteral("snmRecorderPermissionDeniedAlert");

    /// The one controller, made on first use (first call on the main thread). Making it makes it
    /// the delegate of the shared spectrum container.
    static snmRecorder& sharedInstance();

    // ---- measuring ----

    /// Starts a measurement unless one runs or a start is waiting: restarts the statistics,
    /// re-reads the stored calibration coefficient, deletes the previous record's files unless
    /// that record was saved, and asks for record permission (through the registered
    /// RecordPermissionQuestion, which puts the microphone question to the user while undecided;
    /// without one, the audio session's stored decision). Granted: a new record begins and
    /// the container analyses the microphone and records to the record's ".caf". Refused: the
    /// delegate's micAccessDenied(), and the permission alert (see
    /// PermissionDeniedAlertNotification).
    void startRecording() override;
    /// Starts measuring as startRecording() does, but without a record: no record files are
    /// made, cleared or written, and the current record stays as it is (a check of the room's
    /// level that keeps nothing).
    void startMetering();
    /// When active: stops the container's analysis and the record's audio. A start still
    /// waiting for the permission answer is cancelled.
    void stopRecording() override;
    /// Keeps the current record: stops measuring and writes the extended CSV files; once per record.
    void saveRecordAndStopRecording();

    bool isActive() const { return isActive_; }
    bool currentRecordSaved() const { return currentRecordSaved_; }
    QString currentRecordName() const;

    // ---- readings ----

    /// getReadingsWithFileRecord(false). Main thread.
    QVariantMap getReadings();
    /// Takes one reading (ReadingStatistics::takeReading) and answers the readings dictionary;
    /// with `writeToFile` also takes one reading of the record's weighting and appends
    /// "date,time,current,max,avg" of it to the record's CSV file (main thread only when
    /// `writeToFile` is true). Before the first level of the measurement, and while the
    /// container reports that no audio arrives, answers the readings as they stand and takes and
    /// writes nothing. The record's first line also begins its audio file
    /// (SpectrumContainerControl::beginRecordAudio), so the CSV's first line and the audio's
    /// first second describe the same moment, however long the measurement ran before anything
    /// logged readings (a watch request during launch, before the main screen exists).
    QVariantMap getReadingsWithFileRecord(bool writeToFile);
    /// Restarts the shown statistics (average 0, count 0, maximum 0, minimum 120), as a change of
    /// weighting does; the record's CSV statistics carry on in the record's weighting.
    void resetLocalValues();
    /// The current record's A-weighted readings, one counted with every CSV line whatever the
    /// record's weighting: their energy average (LAeq), maximum and minimum. When the record is
    /// kept in dB-A these are the energy average, maximum and minimum of its CSV's readings.
    /// None before the record's first CSV line.
    std::optional<LevelSummary> recordAWeightedLevels() const { return recordAWeighted_.summary(); }

    int calibratedValue() const override { return statistics_.calibratedValue(); }
    /// A reading in the selected weighting, as its level handler would set it. Main thread.
    void setCalibratedValue(int value) override;
    void setMaxVal(int value) { statistics_.setMaxVal(value); }
    void setMinVal(int value) { statistics_.setMinVal(value); }

    // ---- calibration coefficient (dB added to the dB-A reading) ----
    // A microphone profile's main gain is not this coefficient: the spectrum adds it to every
    // level (SpectrumContainerControl::setMainGain), and while a profile has one the profiles
    // set this coefficient to 0.

    /// Stores the coefficient under "globalCalibrationCoef" (written out at once) and applies it.
    void setGlobalCoef(int coefficient);
    /// Applies a coefficient without storing it (the profiles set 0 while a main gain stands in).
    void setGlobalCalibrationCoefficient(int coefficient);
    /// Applies the stored coefficient again (0 when none is stored).
    void resetGlobalCalibrationCoefficient();
    int globalCalibrationCoef() const { return globalCalibrationCoef_; }

    // ---- receivers ----

    /// The screen told when microphone access is refused.
    snmRecorderProtocol* delegate() const { return delegate_.get(); }
    void setDelegate(snmRecorderProtocol* delegate) { delegate_.set(delegate); }
    /// The day's dose store (weak).
    snmRecorderProtocol* mockDelegate() const override { return mockDelegate_.get(); }
    void setMockDelegate(snmRecorderProtocol* delegate) override { mockDelegate_.set(delegate); }
    /// A secondary receiver of the band levels and the dB-A and dB-C readings (weak).
    void setFftDelegate(FFTValuesDelegate* delegate) { fftDelegate_.set(delegate); }
    /// Replaces the noise-alert feed the controller made for itself (NoiseAlertFeed::make()).
    void setNotificationService(std::shared_ptr<NoiseAlertFeed> service);

    /// Seconds between two levels handed to the dosimeter: "RESPONSE_TIME_IN_MILLISECONDS" / 1000
    /// when the key held a positive value when the controller was made, else 0.8.
    float dosimeterInterval() const { return doseThrottle_.intervalSeconds(); }

    // ---- DataProvideDelegate: called by the container on every display tick ----

    /// dB-A: g = WeightedReadingFormulas::dbA with the main gain; the reading (with the
    /// calibration coefficient) when "dB-A" is selected. Then, whatever the weighting: the
    /// secondary receiver gets coefficient + g. Only while a measurement runs (isActive()): the
    /// dosimeter g (throttled), and on every second delivery, when "SAVE_TO_HEALTH_APP_KEY" is
    /// "YES", the health store coefficient + g clamped to 0..130. A level that is not finite is
    /// a spike (readingOrSpike).
    void dbaValue(float level) override;
    /// dB-B, dB-C (with the metering term; the secondary receiver gets it too) and dB-Z
    /// readings per WeightedReadingFormulas; the reading when that weighting is selected.
    void dbbValue(float level) override;
    void dbcValue(float level) override;
    void dbzValue(float level) override;
    /// "NR" or "NC" selected: the reading is the Noise Rating or Noise Criterion number of the
    /// ten band levels (which carry the main gain). The secondary receiver gets the levels
    /// whatever the weighting.
    void fftValues(const QList<float>& fullOctaveLevels) override;
    void selectedValues(const std::optional<QList<QVariantMap>>&) override {}
    void maximusArray(const QList<QVariantMap>&, const QList<QVariantMap>&, const QList<QVariantMap>&) override {}
    void provideData(std::span<const SpectrumBinValue>) override {}
    void onTouch(const QList<QVariantMap>&) override {}
    void onRemoveMarker() override {}
    void onTouchEnd() override {}
    void currentLeftPaddingChanged(float) override {}

    /// Hands `level` (dB-A without coefficient) to the dose store, and to the noise alert while
    /// the application is not active, at most once per dosimeter interval, credited with the
    /// measured time since the last level handed on (DoseFeedThrottle).
    void sendDataToDosimeter(int level);

signals:
    /// A measurement started (true) or stopped (false); isActive() answers the same from now on.
    void activeChanged(bool active);

private:
    friend class SharedInstance<snmRecorder>;
    snmRecorder();
    ~snmRecorder() override;

    void handleRecordPermission(bool granted);
    void startMeasuring(bool withRecord);
    /// The reading of `formula` for a finite spectrum level, with the spectrum's main gain
    /// (WeightedReadingFormulas::withMainGain). A level that is not a finite number is a spike:
    /// logs "Spike detected: %f", sets the reading to 0 whatever the weighting, asks the
    /// spectrum view to restart its holds and answers none.
    template <class Formula>
    std::optional<int> readingOrSpike(float level, Formula formula);
    /// A reading of `weighting`: it becomes the shown reading when that weighting is selected,
    /// and the record's reading when the record is kept in it; a dB-A reading is also the
    /// record's A-weighted reading.
    void deliverReading(const QString& weighting, int value);
    int recorderMetering() const;
    void writeReadingLine(RecordFiles& files, const Readings& readings);
    void beginRecordAudioOnce();

    ReadingStatistics statistics_;        // the selected weighting's, shown
    ReadingStatistics recordStatistics_;  // the record's CSV, in recordWeighting_
    ReadingStatistics recordAWeighted_;   // the record's A-weighted readings, for its noise report
    QString recordWeighting_;             // the current record's weighting; empty without a record
    int globalCalibrationCoef_ = 0;
    bool isActive_ = false;
    bool isStartingRecording_ = false;
    bool measuringWithRecord_ = true;
    bool recordAudioBegun_ = false;  // the current record's first CSV line began its audio
    quint64 startGeneration_ = 0;  // the start whose permission answer is awaited
    bool needToDelete_ = false;
    bool currentRecordSaved_ = false;
    bool healthAlternation_ = true;
    bool deniedAlertShown_ = false;
    bool startAsksQuestion_ = false;  // the awaited answer is the user's, given in the microphone question

    WeakDelegate<snmRecorderProtocol> delegate_;
    WeakDelegate<snmRecorderProtocol> mockDelegate_;
    WeakDelegate<FFTValuesDelegate> fftDelegate_;
    std::shared_ptr<NoiseAlertFeed> notificationService_;

    DoseFeedThrottle doseThrottle_;
    QElapsedTimer monotonicClock_;
};
