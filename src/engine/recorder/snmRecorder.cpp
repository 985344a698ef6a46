/*
 * Runs one measurement controller from start to readings. A start restarts the three
 * ReadingStatistics, settles the calibration coefficient and asks for microphone permission. The
 * answer is acted on only if its start generation is still current, and a grant opens the record
 * files and starts the spectrum. On each display tick the spectrum calls the level handlers. Each
 * handler turns a level into a whole-dB reading, and deliverReading routes it by weighting name to
 * the shown, record and A-weighted statistics. Polls through getReadingsWithFileRecord count those
 * readings and append the record's CSV line. The dB-A handler also feeds the dose store, the noise
 * alert and the health store while a measurement runs.
 */
#include "engine/recorder/snmRecorder.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "engine/ratings/NCCalculator.h"
#include "engine/ratings/NRCalculator.h"
#include "engine/recorder/MeasurementAnalytics.h"
#include "engine/recorder/MeasurementSettings.h"
#include "engine/recorder/RecordPermissionQuestion.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/WeightedReadingFormulas.h"
#include "engine/recorder/snmRecorderProtocol.h"
#include "engine/services/InputProfileSelection.h"
#include "engine/services/NoiseAlertFeed.h"
#include "engine/services/RecordFiles.h"
#include "engine/services/SoundExposureExport.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioSession.h"
#include "platform/dates/DateStyleFormatter.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/RegisteredAccessor.h"
#include "platform/registry/SharedInstance.h"

// Used only for the spike warning in readingOrSpike.
Q_LOGGING_CATEGORY(lcRecorder, "sonarium.engine.recorder")

namespace {

// startMeasuring re-reads the stored coefficient only when this key is present at all; without it,
// the coefficient last applied in memory stays.
const QString kGlobalCoefKey = QStringLiteral("globalCalibrationCoef");
// The health export runs only when this key's string is exactly "YES".
const QString kSaveToHealthKey = QStringLiteral("SAVE_TO_HEALTH_APP_KEY");
const QString kPermissionProperty = QStringLiteral("permMicrophone");

// Does nothing when no analytics service is registered.
void reportPermission(const QString& decision)
{
    if (const auto analytics = MeasurementAnalytics::registered())
        analytics->sendUserProperty(decision, kPermissionProperty);
}

constexpr float kDefaultDosimeterIntervalSeconds = 0.8f;
constexpr int kPermissionAlertDelayMs = 2000;

// A stored response time of 500 ms gives 0.5 s, and no stored value gives 0.8 s. It is read only
// in the constructor, so a later change of the setting does not reach doseThrottle_.
float dosimeterIntervalFromDefaults()
{
    const std::optional<qint64> milliseconds = MeasurementSettings::responseTimeMilliseconds();
    return milliseconds ? static_cast<float>(*milliseconds) / 1000.0f : kDefaultDosimeterIntervalSeconds;
}

QString selectedWeighting()
{
    return MeasurementSettings::weighting();
}

// May be null; every caller below checks it before use.
RecordFiles* recordFiles()
{
    return RegisteredAccessor<RecordFiles>::get();
}

}  // namespace

snmRecorder& snmRecorder::sharedInstance()
{
    return SharedInstance<snmRecorder>::get([] { return new snmRecorder; });
}

// The clock starts here, so the times sendDataToDosimeter passes are milliseconds since
// construction. If no spectrum accessor is registered yet, the delegate is set later, when a start
// is granted.
snmRecorder::snmRecorder()
    : notificationService_(NoiseAlertFeed::make()),
      doseThrottle_(dosimeterIntervalFromDefaults())
{
    monotonicClock_.start();
    if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject())
        spectrum->setDelegate(this);
}

// The container holds its delegate weakly (a QObject), so it forgets this controller by itself.
snmRecorder::~snmRecorder() = default;

// ---- measuring ----

void snmRecorder::startRecording()
{
    startMeasuring(true);
}

void snmRecorder::startMetering()
{
    startMeasuring(false);
}

void snmRecorder::startMeasuring(bool withRecord)
{
    // A start while one runs or waits is ignored, so only one permission answer is awaited at a
    // time. The flag is set before the asynchronous request, so a repeated tap during the wait
    // returns here.
    if (isActive_ || isStartingRecording_)
        return;
    isStartingRecording_ = true;
    measuringWithRecord_ = withRecord;

    // Restarting at zero means a new measurement never shows the previous measurement's current
    // value before its own first level.
    statistics_.restartAtZero();
    recordStatistics_.restartAtZero();
    recordAWeighted_.restartAtZero();
    if (UserDefaults::standard().objectForKey(kGlobalCoefKey).isValid())
        globalCalibrationCoef_ = MeasurementSettings::globalCalibrationCoefficient();
    // A microphone profile's main gain stands in for the stored coefficient: the spectrum adds it
    // to every level, so the dB-A reading gets no coefficient on top.
    if (const InputProfileSelection* profiles = RegisteredAccessor<InputProfileSelection>::get()) {
        // Checked after the stored coefficient is read, so a profile's main gain always overrides
        // it with 0.
        if (profiles->appliedMainGain())
            globalCalibrationCoef_ = 0;
    }
    doseThrottle_.restart();

    // The answer comes later on the main queue (the user's answer to the microphone question
    // when it is put); a stop before the answer cancels the start.
    QPointer<snmRecorder> self(this);
    // Each start takes a new generation, and stopRecording bumps it too. Example: a start takes 5
    // and a stop makes it 6, so the answer compares 5 with 6 and does nothing. The QPointer also
    // drops the answer if the controller is gone.
    const quint64 start = ++startGeneration_;
    auto answer = [self, start](bool granted) {
        if (self && self->startGeneration_ == start)
            self->handleRecordPermission(granted);
    };
    if (const std::shared_ptr<RecordPermissionQuestion> question = RecordPermissionQuestion::registered()) {
        // Read before the request, because the denial path uses it to show the alert again after a
        // refusal the user just gave.
        startAsksQuestion_ = question->willAsk();
        question->requestRecordPermission(std::move(answer));
        return;
    }
    startAsksQuestion_ = false;
    // Without a registered question, the audio session's stored decision answers.
    AudioSession::sharedInstance().requestRecordPermission(std::move(answer));
}

void snmRecorder::handleRecordPermission(bool granted)
{
    if (granted) {
        reportPermission(QStringLiteral("granted"));
        isActive_ = true;
        QString cafPath;
        if (measuringWithRecord_) {
            // Only a measurement that really started leaves files to replace: a refused or
            // cancelled start must not cost the record current before it.
            if (needToDelete_ && recordFiles())
                recordFiles()->clearCurrentRecordFiles();
            // Set only after the clearing, so the record begun now is deleted by the next granted
            // start unless saveRecordAndStopRecording cleared the flag.
            needToDelete_ = true;
            currentRecordSaved_ = false;
            // The record keeps the weighting selected now; recordStatistics_ follows only this
            // weighting, whatever is selected later.
            recordWeighting_ = selectedWeighting();
            // Reset so the new record's first CSV line begins its audio (beginRecordAudioOnce).
            recordAudioBegun_ = false;
            if (recordFiles())
                cafPath = recordFiles()->startRecording(recordWeighting_);
        } else {
            // An empty weighting matches no name in deliverReading and fails the check in
            // getReadingsWithFileRecord, so metering alone feeds no CSV statistics and writes no
            // line.
            recordWeighting_.clear();
        }
        // cafPath stays empty when metering, or when no record files service is registered.
        if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject()) {
            spectrum->setDelegate(this);
            spectrum->setInputFile({});
            spectrum->startAnimation(cafPath);
        }
        isStartingRecording_ = false;
        emit activeChanged(true);
        return;
    }

    // Once per process, and again whenever the user has just refused in the question.
    if (!deniedAlertShown_ || startAsksQuestion_) {
        deniedAlertShown_ = true;
        reportPermission(QStringLiteral("not_granted"));
        // The controller is the timer's context object, so the post is dropped if the controller
        // is destroyed within the 2 s.
        QTimer::singleShot(kPermissionAlertDelayMs, this, [] {
            NotificationCenter::defaultCenter().post(
                PermissionDeniedAlertNotification, {},
                {{QStringLiteral("title"), Localization::localizedString(QStringLiteral("permissionDeniedTitle"))},
                 {QStringLiteral("message"), Localization::localizedString(QStringLiteral("PermissionDeniedText"))},
                 {QStringLiteral("okTitle"), QStringLiteral("OK")},
                 {QStringLiteral("settingsTitle"), Localization::localizedString(QStringLiteral("Settings"))}});
        });
    }
    isStartingRecording_ = false;
    // The delegate is told of every refusal, whether or not the alert is shown.
    if (snmRecorderProtocol* receiver = delegate_.get())
        receiver->micAccessDenied();
}

void snmRecorder::stopRecording()
{
    // Nothing was started here, so no activeChanged signal is emitted; the bumped generation makes
    // the pending answer fail its check.
    if (isStartingRecording_) {
        // Still waiting for the permission answer: that answer starts nothing now.
        isStartingRecording_ = false;
        ++startGeneration_;
        return;
    }
    if (!isActive_)
        return;
    if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject())
        spectrum->stopAnimation();
    isActive_ = false;
    emit activeChanged(false);
}

void snmRecorder::saveRecordAndStopRecording()
{
    if (currentRecordSaved_)
        return;
    // Cleared first so the next start leaves these files in place; the early return makes a second
    // save of the same record do nothing.
    needToDelete_ = false;
    stopRecording();
    if (recordFiles())
        recordFiles()->saveExtendedCSVFiles();
    currentRecordSaved_ = true;
}

QString snmRecorder::currentRecordName() const
{
    return recordFiles() ? recordFiles()->currentRecordName() : QString();
}

// ---- readings ----

QVariantMap snmRecorder::getReadings()
{
    return getReadingsWithFileRecord(false);
}

QVariantMap snmRecorder::getReadingsWithFileRecord(bool writeToFile)
{
    // While no audio arrives the last level is stale: it is shown, but neither counted nor
    // written to the record.
    const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
    // The stale level is answered without counting, so the maximum, average and CSV are not fed
    // with a value nobody measured.
    if (spectrum && spectrum->isAudioMissing())
        return statistics_.currentReadings().toVariantMap();
    // The shown statistics count on every poll, even without writeToFile; before the first level
    // this answers none and counts nothing.
    const std::optional<Readings> readings = statistics_.takeReading();
    if (writeToFile) {
        RecordFiles* files = recordFiles();
        // Without a record (empty weighting) or a files service, the shown reading is still taken,
        // but nothing is written.
        if (files && !recordWeighting_.isEmpty()) {
            // A line is written only when the record reading was counted, and the A-weighted
            // reading is taken with it, so the A-weighted summary counts at most one reading per
            // CSV line.
            if (const std::optional<Readings> recordReadings = recordStatistics_.takeReading()) {
                writeReadingLine(*files, *recordReadings);
                recordAWeighted_.takeReading();
                beginRecordAudioOnce();
            }
        }
    }
    // Before the first level, the readings as they stand are answered; the minimum is in the
    // answer but not in the CSV line.
    return readings.value_or(statistics_.currentReadings()).toVariantMap();
}

void snmRecorder::beginRecordAudioOnce()
{
    // The audio captured before the first line (while the measurement only answered others'
    // polls) has no line in the CSV: the record's audio is dropped up to here.
    if (recordAudioBegun_)
        return;
    recordAudioBegun_ = true;
    if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject())
        spectrum->beginRecordAudio();
}

void snmRecorder::writeReadingLine(RecordFiles& files, const Readings& readings)
{
    using DateStyleFormatter::Style;
    const QDateTime now = QDateTime::currentDateTime();
    QString date = DateStyleFormatter::format(now, Style::Medium, Style::None);
    // The line is comma-separated, so commas a medium date style may contain are removed to keep
    // five fields.
    date.remove(u',');
    const QString time = DateStyleFormatter::format(now, Style::None, Style::Medium);
    files.writeReadingToFile(
        QStringLiteral("%1,%2,%3,%4,%5\n").arg(date, time).arg(readings.peak).arg(readings.max).arg(readings.avg));
}

void snmRecorder::resetLocalValues()
{
    // restart(), not restartAtZero(): the current value stays shown until the next level of the
    // new weighting.
    statistics_.restart();
}

void snmRecorder::setCalibratedValue(int value)
{
    // Routed as a reading of the currently selected weighting, so it also reaches
    // recordStatistics_ when the record uses that weighting.
    deliverReading(selectedWeighting(), value);
}

// ---- calibration coefficient ----

void snmRecorder::setGlobalCoef(int coefficient)
{
    // Written and synchronized before applying, so the stored and the applied coefficient agree.
    UserDefaults::standard().setInteger(coefficient, kGlobalCoefKey);
    UserDefaults::standard().synchronize();
    globalCalibrationCoef_ = coefficient;
}

void snmRecorder::setGlobalCalibrationCoefficient(int coefficient)
{
    globalCalibrationCoef_ = coefficient;
}

void snmRecorder::resetGlobalCalibrationCoefficient()
{
    globalCalibrationCoef_ = MeasurementSettings::globalCalibrationCoefficient();
}

void snmRecorder::setNotificationService(std::shared_ptr<NoiseAlertFeed> service)
{
    notificationService_ = std::move(service);
}

// ---- level handlers ----

int snmRecorder::recorderMetering() const
{
    SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
    // 0 when no container is registered, the same metering term the formulas get while no record
    // runs.
    return spectrum ? spectrum->getRecorderPeakPowerForChannel() : 0;
}

template <class Formula>
std::optional<int> snmRecorder::readingOrSpike(float level, Formula formula)
{
    // A NaN or infinite level would make the float-to-int conversion undefined, so it never
    // reaches a formula. Example of a finite level: -38.6 with gain 3 gives trunc(-41.6) = -41,
    // dbB gives 70, and 70 + 3 = 73.
    if (std::isfinite(level)) {
        const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
        return WeightedReadingFormulas::withMainGain(level, spectrum ? spectrum->mainGain() : 0, formula);
    }
    qCWarning(lcRecorder, "Spike detected: %f", static_cast<double>(level));
    // This also marks a level as arrived, so the next takeReading counts 0. The minimum ignores it
    // (not above 5), but the average and the maximum's baseline take it.
    statistics_.setCalibratedValue(0);
    recordStatistics_.setCalibratedValue(0);
    recordAWeighted_.setCalibratedValue(0);
    if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject())
        spectrum->resetMaxMinData();
    return std::nullopt;
}

void snmRecorder::deliverReading(const QString& weighting, int value)
{
    // Each statistics takes the value only when its own weighting matches, so one value can feed
    // all three.
    if (selectedWeighting() == weighting)
        statistics_.setCalibratedValue(value);
    if (recordWeighting_ == weighting)
        recordStatistics_.setCalibratedValue(value);
    // The record's noise report is A-weighted whatever the record's weighting.
    if (weighting == QLatin1String("dB-A"))
        recordAWeighted_.setCalibratedValue(value);
}

void snmRecorder::dbaValue(float level)
{
    const int metering = recorderMetering();
    const std::optional<int> reading =
        readingOrSpike(level, [metering](int i) { return WeightedReadingFormulas::dbA(i, metering); });
    // Only the delivered reading carries the coefficient; the dosimeter gets g without it.
    if (reading)
        deliverReading(QStringLiteral("dB-A"), globalCalibrationCoef_ + *reading);
    // A spike gives g = 0, so the secondary receiver, and the health store while active, still get
    // coefficient + 0.
    const int g = reading.value_or(0);

    // Toggled on every call, spike or not, active or not. Starting from true, calls 1 to 4 give
    // false, true, false, true, so only calls 2 and 4 may export.
    healthAlternation_ = !healthAlternation_;
    const int aWeightedReading = globalCalibrationCoef_ + g;
    if (FFTValuesDelegate* receiver = fftDelegate_.get())
        receiver->dbaValue(static_cast<float>(aWeightedReading));
    // The spectrum also runs for the analyser alone, and may still report to this controller
    // after a stopped measurement: exposure is counted only while a measurement runs.
    if (!isActive_)
        return;
    // A spike has no level: filed as 0 dB it would become the day's minimum and pull the dose
    // store's average down, so the dose and the noise alert skip it.
    if (reading)
        sendDataToDosimeter(g);

    SoundExposureExport* healthStore = RegisteredAccessor<SoundExposureExport>::get();
    if (healthStore && healthAlternation_
        && UserDefaults::standard().stringForKey(kSaveToHealthKey) == QLatin1String("YES")) {
        // Clamped like the readings: coefficient 5 plus g 128 gives 133, exported as 130.
        const int exported = std::clamp(aWeightedReading, ReadingStatistics::kLowestReading,
                                        ReadingStatistics::kHighestReading);
        healthStore->exportdBAValue(exported, QDateTime::currentDateTime());
    }
}

void snmRecorder::dbbValue(float level)
{
    if (const std::optional<int> value = readingOrSpike(level, WeightedReadingFormulas::dbB))
        deliverReading(QStringLiteral("dB-B"), *value);
}

void snmRecorder::dbcValue(float level)
{
    const int metering = recorderMetering();
    const std::optional<int> value =
        readingOrSpike(level, [metering](int i) { return WeightedReadingFormulas::dbC(i, metering); });
    // Unlike dB-A, a spike sends nothing to the secondary receiver for dB-C.
    if (!value)
        return;
    deliverReading(QStringLiteral("dB-C"), *value);
    if (FFTValuesDelegate* receiver = fftDelegate_.get())
        receiver->dbcValue(static_cast<float>(*value));
}

void snmRecorder::dbzValue(float level)
{
    if (const std::optional<int> value = readingOrSpike(level, WeightedReadingFormulas::dbZ))
        deliverReading(QStringLiteral("dB-Z"), *value);
}

void snmRecorder::fftValues(const QList<float>& fullOctaveLevels)
{
    // The span views the list's storage and is passed to the calculators only within this call,
    // while fullOctaveLevels lives.
    const std::span<const float> levels(fullOctaveLevels.constData(), fullOctaveLevels.size());
    const QString selected = selectedWeighting();
    // A rating is worked out only while it is shown or recorded.
    const auto wanted = [&](const QString& rating) { return selected == rating || recordWeighting_ == rating; };
    if (const QString nr = QStringLiteral("NR"); wanted(nr))
        deliverReading(nr, NRCalculator::calculateWithValues(levels));
    if (const QString nc = QStringLiteral("NC"); wanted(nc))
        deliverReading(nc, NCCalculator::calculateWithValues(levels));
    if (FFTValuesDelegate* receiver = fftDelegate_.get())
        receiver->fftValues(fullOctaveLevels);
}

// ---- dosimeter ----

void snmRecorder::sendDataToDosimeter(int level)
{
    // No credit means the level is dropped, because the throttle has not yet let a new level
    // through since the last one.
    const std::optional<float> credit = doseThrottle_.accept(monotonicClock_.elapsed());
    if (!credit)
        return;
    // The dose store gets the level whether or not the application is active; the noise alert only
    // while it is inactive.
    if (snmRecorderProtocol* doseStore = mockDelegate_.get())
        doseStore->noiseValueWasUpdated(level, *credit);
    // The application object's state, which follows the main window, not the toolkit's own.
    if (!Application::shared().isActive() && notificationService_)
        notificationService_->storeDBValue(level, *credit);
}
