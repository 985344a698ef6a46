/*
 * Drives the shared measurement controller through its public calls, with recording doubles
 * standing in for the spectrum, the dose receiver, the health exporter and analytics. Record files
 * go to the real documents directory. Tests feed weighted levels straight into the controller's
 * handlers and check the calibrated reading, the saturation and spike paths, and what the dose
 * store, noise alert and health exporter receive. Other tests start and stop measurements through
 * the permission answer and inspect the record's CSV and audio calls. The controller is one shared
 * instance, reached through sharedInstance.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QWidget>

#include <cmath>
#include <limits>

#include "RecorderTestDoubles.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "engine/recorder/RecorderWrapper.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/WeightedReadingFormulas.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/application/Application.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/RegisteredAccessor.h"
#include "records/FileRecorderManager.h"

namespace {

class SnmRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The lambdas capture this fixture, so each test's registrations answer that test's own
        // doubles.
        SpectrumWrapper::registerSpectrumObject([this] { return &spectrum; });
        RegisteredAccessor<SoundExposureExport>::set([this] { return exporter.get(); });
        // The real record files, so starts and readings leave files on disk to check.
        RegisteredAccessor<RecordFiles>::set([] { return &FileRecorderManager::sharedRecoder(); });
        MeasurementAnalytics::registerAnalytics(analytics);
    }

    snmRecorder& recorder() { return snmRecorder::sharedInstance(); }

    void selectWeighting(const QString& weighting) { UserDefaults::standard().setString(weighting, "weighting"); }

    /// Starts a measurement and waits for the permission answer.
    void startAndWaitForAnswer()
    {
        // Counts are taken before the call, so either outcome ends the wait: a newly started
        // record or a new refusal. The answer arrives asynchronously.
        const int startsBefore = spectrum.startedRecords.size();
        const int deniedBefore = receiver.deniedCalls;
        recorder().startRecording();
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return spectrum.startedRecords.size() > startsBefore || receiver.deniedCalls > deniedBefore; }));
    }

    /// Exposure (dose, noise alert, health store) is counted only while a measurement runs.
    void startMeasurement()
    {
        startAndWaitForAnswer();
        ASSERT_TRUE(recorder().isActive());
    }

    RecordingSpectrumContainer spectrum;
    RecordingRecorderReceiver receiver;
    std::shared_ptr<RecordingHealthExporter> exporter = std::make_shared<RecordingHealthExporter>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

// ---- weighted-level handlers ----

struct HandlerCase {
    const char* weighting;
    float level;
    int metering;
    int expectedReading;
};

class SnmRecorderHandlers : public SnmRecorderTest, public testing::WithParamInterface<HandlerCase> {};

TEST_P(SnmRecorderHandlers, TheSelectedWeightingsHandlerSetsTheReading)
{
    const HandlerCase c = GetParam();
    selectWeighting(c.weighting);
    spectrum.metering = c.metering;
    // −1 is a value no weighted reading produces here, so an unchanged −1 shows that no handler
    // took the level.
    recorder().setCalibratedValue(-1);
    recorder().dbaValue(c.level);
    recorder().dbbValue(c.level);
    recorder().dbcValue(c.level);
    recorder().dbzValue(c.level);
    EXPECT_EQ(recorder().calibratedValue(), c.expectedReading);
}

// −60.7 truncates toward zero to −60 and metering −40 is the second argument, so each reading
// matches the formula case (−60, −40): 62, 51, 66 and 47. All four handlers get the level, and
// only the selected weighting's handler may set the reading.
INSTANTIATE_TEST_SUITE_P(
    WorkedExample, SnmRecorderHandlers,
    testing::Values(HandlerCase{"dB-A", -60.7f, -40, 62}, HandlerCase{"dB-B", -60.7f, -40, 51},
                    HandlerCase{"dB-C", -60.7f, -40, 66}, HandlerCase{"dB-Z", -60.7f, -40, 47},
                    // No handler of a rating weighting sets a decibel reading.
                    HandlerCase{"NR", -60.7f, -40, -1}),
    [](const testing::TestParamInfo<HandlerCase>& info) { return QString(info.param.weighting).remove('-').toStdString(); });

TEST_F(SnmRecorderTest, CalibrationCoefficientIsAddedToTheDbAReadingOnly)
{
    // Coefficient 5 on dB-A gives 62 + 5 = 67; the dB-C reading stays at its formula value, 66.
    recorder().setGlobalCalibrationCoefficient(5);
    spectrum.metering = -40;
    selectWeighting("dB-A");
    recorder().dbaValue(-60.0f);
    EXPECT_EQ(recorder().calibratedValue(), 67);
    selectWeighting("dB-C");
    recorder().dbcValue(-60.0f);
    EXPECT_EQ(recorder().calibratedValue(), 66);
}

// A microphone profile's main gain is in every level the spectrum delivers; every reading and
// the dosimeter move by exactly that gain.
TEST_F(SnmRecorderTest, AProfilesMainGainMovesEveryReadingAndTheDosimeterByExactlyTheGain)
{
    startMeasurement();
    spectrum.metering = -40;
    // 20 dB: the formulas' slopes (about 0.92) would show as 19.
    recorder().setMockDelegate(&receiver);
    spectrum.mainGainDb = 20;
    // −40.7 is the worked −60.7 raised by the 20 dB gain. The single dose update must therefore
    // carry 62 + 20.
    recorder().dbaValue(-40.7f);
    ASSERT_EQ(receiver.doseUpdates.size(), 1u);
    EXPECT_EQ(receiver.doseUpdates[0].first, 62 + 20) << "the dosimeter gets the gained A-weighted level";
    recorder().setMockDelegate(nullptr);

    // Collects the four weightings' readings at one gain, feeding each level through all four
    // handlers as the spectrum would. The loop below requires every reading to move by exactly the
    // gain.
    const auto readingsAt = [&](int gain) {
        spectrum.mainGainDb = gain;
        const float level = -60.7f + float(gain);  // the spectrum adds the gain to every bin
        QList<int> readings;
        for (const char* weighting : {"dB-A", "dB-B", "dB-C", "dB-Z"}) {
            selectWeighting(weighting);
            recorder().dbaValue(level);
            recorder().dbbValue(level);
            recorder().dbcValue(level);
            recorder().dbzValue(level);
            readings.append(recorder().calibratedValue());
        }
        return readings;
    };
    const QList<int> plain = readingsAt(0);
    const QList<int> gained = readingsAt(20);
    ASSERT_EQ(plain.size(), gained.size());
    for (qsizetype i = 0; i < plain.size(); ++i)
        EXPECT_EQ(gained[i] - plain[i], 20) << "weighting " << i;
}

TEST_F(SnmRecorderTest, NonFiniteLevelInAnyHandlerIsASpike)
{
    using Handler = void (snmRecorder::*)(float);
    const Handler handlers[] = {&snmRecorder::dbaValue, &snmRecorder::dbbValue, &snmRecorder::dbcValue,
                                &snmRecorder::dbzValue};
    // Four handlers times three non-finite values make twelve spikes. Each must zero the reading,
    // reset the spectrum's held extremes once and log one line. This holds even for handlers of
    // unselected weightings, since dB-B is selected here.
    const float spikes[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    selectWeighting("dB-B");
    int expectedResets = 0;
    for (Handler handler : handlers) {
        for (float spike : spikes) {
            TestSupport::LogCapture log;
            recorder().setCalibratedValue(77);
            (recorder().*handler)(spike);
            EXPECT_EQ(recorder().calibratedValue(), 0);
            EXPECT_EQ(spectrum.holdResets, ++expectedResets);
            ASSERT_EQ(log.messages().size(), 1);
            EXPECT_TRUE(log.messages().first().startsWith("Spike detected: ")) << qPrintable(log.messages().first());
        }
    }
}

TEST_F(SnmRecorderTest, HugeFiniteLevelsSaturateInsteadOfOverflowing)
{
    selectWeighting("dB-Z");
    // The largest float shows a peak of 130 and the lowest a peak of 0, the limits these readings
    // are held to.
    recorder().dbzValue(std::numeric_limits<float>::max());
    EXPECT_EQ(recorder().getReadings().value("peak").toInt(), 130);
    recorder().dbzValue(std::numeric_limits<float>::lowest());
    EXPECT_EQ(recorder().getReadings().value("peak").toInt(), 0);
}

TEST_F(SnmRecorderTest, RatingWeightingsTakeTheNoiseRatingOrCriterionOfTheBandLevels)
{
    struct Case {
        const char* weighting;
        QList<float> levels;
        int expected;
    };
    // With other than ten band levels, the reading falls back to 120 for NR and 70 for NC. Ten
    // bands with only the sixth at 40 give NR 40.
    const Case cases[] = {
        {"NR", QList<float>(9, 50.0f), 120},  // not ten bands
        {"NC", QList<float>(9, 50.0f), 70},
        {"NR", {0, 0, 0, 0, 0, 40, 0, 0, 0, 0}, 40},  // 40 dB at 1 kHz is NR 40
    };
    for (const Case& c : cases) {
        selectWeighting(c.weighting);
        recorder().fftValues(c.levels);
        EXPECT_EQ(recorder().calibratedValue(), c.expected) << c.weighting;
    }
}

TEST_F(SnmRecorderTest, SecondaryReceiverGetsBandLevelsAndTheDbAAndDbCReadings)
{
    RecordingFftReceiver fftReceiver;
    recorder().setFftDelegate(&fftReceiver);
    // With coefficient 2 and dB-B selected, the second receiver still gets dB-A 62 + 2 = 64 and
    // dB-C 66. So it is fed whatever the selection, and only the A reading carries the
    // coefficient.
    recorder().setGlobalCalibrationCoefficient(2);
    spectrum.metering = -40;
    selectWeighting("dB-B");
    const QList<float> bands(10, 30.0f);
    recorder().fftValues(bands);
    recorder().dbaValue(-60.0f);
    recorder().dbcValue(-60.0f);
    ASSERT_EQ(fftReceiver.bandLevels.size(), 1);
    EXPECT_EQ(fftReceiver.bandLevels.first(), bands);
    ASSERT_EQ(fftReceiver.dba.size(), 1u);
    EXPECT_FLOAT_EQ(fftReceiver.dba.front(), 64.0f);
    ASSERT_EQ(fftReceiver.dbc.size(), 1u);
    EXPECT_FLOAT_EQ(fftReceiver.dbc.front(), 66.0f);
    recorder().setFftDelegate(nullptr);
}

// ---- health export ----

TEST_F(SnmRecorderTest, HealthStoreGetsTheClampedAWeightedReadingOnEverySecondDelivery)
{
    startMeasurement();
    UserDefaults::standard().setString("YES", "SAVE_TO_HEALTH_APP_KEY");
    selectWeighting("dB-C");  // the selected reading must not be exported as dBA
    recorder().setGlobalCalibrationCoefficient(80);
    spectrum.metering = -40;
    // Six deliveries yield three exports, from the second, fourth and sixth.
    const float levels[] = {-60.0f, -60.0f, -60.0f, -60.0f, -200.0f, -200.0f};
    for (float level : levels)
        recorder().dbaValue(level);
    // g = 62 for -60 (+80 = 142, clamped to 130); for -200: -200 - 5 + 30 + 110 = -65 (+80 = 15).
    EXPECT_EQ(exporter->levels, (std::vector<int>{130, 130, 15}));
}

TEST_F(SnmRecorderTest, HealthStoreGetsNothingUnlessSavingIsSwitchedOn)
{
    startMeasurement();
    // With the switch set to NO, four deliveries export nothing.
    UserDefaults::standard().setString("NO", "SAVE_TO_HEALTH_APP_KEY");
    for (int k = 0; k < 4; ++k)
        recorder().dbaValue(-60.0f);
    EXPECT_TRUE(exporter->levels.empty());
}

// ---- dosimeter and noise alert ----

TEST_F(SnmRecorderTest, DoseStoreGetsTheUncalibratedLevelAtMostOncePerInterval)
{
    startMeasurement();
    recorder().setMockDelegate(&receiver);
    // Coefficient 9 must not reach the dose store, which gets the bare 62. The second delivery,
    // made at once, falls within the interval and is dropped.
    recorder().setGlobalCalibrationCoefficient(9);
    spectrum.metering = -40;
    recorder().dbaValue(-60.0f);
    recorder().dbaValue(-60.0f);
    ASSERT_EQ(receiver.doseUpdates.size(), 1u);
    EXPECT_EQ(receiver.doseUpdates[0].first, 62);
    EXPECT_FLOAT_EQ(receiver.doseUpdates[0].second, recorder().dosimeterInterval());
    recorder().setMockDelegate(nullptr);
}

TEST_F(SnmRecorderTest, DoseStoreAndNoiseAlertSkipANonFiniteLevel)
{
    startMeasurement();
    recorder().setMockDelegate(&receiver);
    auto alert = std::make_shared<RecordingNoiseAlert>();
    recorder().setNotificationService(alert);
    for (float spike : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()})
        recorder().dbaValue(spike);
    // No non-finite level may be filed with the dose store or the noise alert.
    EXPECT_TRUE(receiver.doseUpdates.empty()) << "filed as " << receiver.doseUpdates.front().first << " dB";
    EXPECT_TRUE(alert->values.empty());
    recorder().dbaValue(-60.0f);
    EXPECT_EQ(receiver.doseUpdates.size(), 1u) << "the next finite level is filed";
    recorder().setMockDelegate(nullptr);
}

TEST_F(SnmRecorderTest, DosimeterIntervalComesFromTheResponseTimeWhenTheControllerIsMade)
{
    // 0.8 s is the interval before any response time is stored.
    EXPECT_FLOAT_EQ(recorder().dosimeterInterval(), 0.8f);
    // The reset lets the next sharedInstance call build a new controller, which reads the stored
    // 500 ms at that point. The spectrum must be registered again after the reset.
    SharedInstances::resetAllForTesting();
    UserDefaults::standard().setInteger(500, "RESPONSE_TIME_IN_MILLISECONDS");
    SpectrumWrapper::registerSpectrumObject([this] { return &spectrum; });
    EXPECT_FLOAT_EQ(snmRecorder::sharedInstance().dosimeterInterval(), 0.5f);
}

TEST_F(SnmRecorderTest, NoiseAlertIsFedOnlyWhileTheApplicationIsNotActive)
{
    auto alert = std::make_shared<RecordingNoiseAlert>();
    recorder().setNotificationService(alert);
    // The application starts inactive under the test, so the first value reaches the alert.
    ASSERT_FALSE(Application::shared().isActive());
    recorder().sendDataToDosimeter(70);
    ASSERT_EQ(alert->values.size(), 1u);

    QWidget window;
    Application::shared().followWindow(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([] { return Application::shared().isActive(); }));
    // Waiting past the 0.8 s interval rules out the interval as the reason the second value is
    // dropped.
    TestSupport::spin(900);  // past the 0.8 s interval
    recorder().sendDataToDosimeter(71);
    EXPECT_EQ(alert->values.size(), 1u);
}

// ---- starting and stopping ----

TEST_F(SnmRecorderTest, GrantedStartAnalysesTheMicrophoneAndRecordsToTheNewRecordsCafFromItsFirstCsvLine)
{
    recorder().setDelegate(&receiver);
    startAndWaitForAnswer();
    EXPECT_TRUE(recorder().isActive());
    EXPECT_FALSE(recorder().currentRecordSaved());
    EXPECT_EQ(spectrum.delegate(), static_cast<DataProvideDelegate*>(&recorder()));
    // One input-file call with an empty path precedes the start. The record's audio goes to the
    // documents directory as the record name plus ".caf".
    EXPECT_EQ(spectrum.inputFiles, QStringList{QString()});
    const QString name = recorder().currentRecordName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(spectrum.startedRecords, QStringList{QDir(FileSystem::documentsDirectory()).filePath(name + ".caf")});
    // A granted answer is reported to analytics once.
    EXPECT_EQ(analytics->properties, QStringList{"permMicrophone=granted"});

    // Readings taken for others (a watch asking during launch) leave the audio file held; the
    // first CSV line begins it, once per record.
    recorder().setCalibratedValue(61);
    // Plain readings begin no audio recording; only the first file-record reading of a record
    // does.
    for (int reply = 0; reply < 3; ++reply)
        recorder().getReadings();
    EXPECT_EQ(spectrum.recordAudioBegins, 0);
    recorder().getReadingsWithFileRecord(true);
    EXPECT_EQ(spectrum.recordAudioBegins, 1);
    recorder().getReadingsWithFileRecord(true);
    EXPECT_EQ(spectrum.recordAudioBegins, 1) << "once per record";
    recorder().stopRecording();
    EXPECT_FALSE(recorder().isActive());
    // stopRecording stops the spectrum's animation exactly once.
    EXPECT_EQ(spectrum.stops, 1);
}

TEST_F(SnmRecorderTest, SecondStartWhileThePermissionQuestionIsOpenDoesNothing)
{
    recorder().startRecording();
    // The second call comes before the first answer, so only one record is ever started. The 100
    // ms spin leaves room for a late second start to show up.
    recorder().startRecording();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !spectrum.startedRecords.isEmpty(); }));
    TestSupport::spin(100);
    EXPECT_EQ(spectrum.startedRecords.size(), 1);
}

TEST_F(SnmRecorderTest, RefusedPermissionTellsTheDelegateEveryTimeAndAlertsOncePerProcess)
{
    // Denied permission is set on the shared audio session before the start, so the answer comes
    // back refused.
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    recorder().setDelegate(&receiver);
    QList<QVariantMap> alerts;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        nullptr, snmRecorder::PermissionDeniedAlertNotification,
        [&](const Notification& note) { alerts.append(note.userInfo); });

    startAndWaitForAnswer();
    EXPECT_FALSE(recorder().isActive());
    EXPECT_EQ(receiver.deniedCalls, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !alerts.isEmpty(); }));
    // The alert arrives as a notification whose user info carries the button title.
    EXPECT_EQ(alerts.first().value("okTitle").toString(), "OK");

    startAndWaitForAnswer();
    EXPECT_EQ(receiver.deniedCalls, 2);
    // 2.5 s leaves time for any second alert to arrive. None may arrive, and no record starts.
    TestSupport::spin(2500);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_TRUE(spectrum.startedRecords.isEmpty());
    EXPECT_EQ(analytics->properties, QStringList{"permMicrophone=not_granted"}) << "reported with the one alert";
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(SnmRecorderTest, StartRestartsTheStatisticsAndTheReading)
{
    selectWeighting("dB-A");
    startAndWaitForAnswer();
    for (int value : {50, 60, 70, 80}) {
        recorder().setCalibratedValue(value);
        recorder().getReadings();
    }
    recorder().stopRecording();
    // Statistics survive stopRecording and are cleared by the next start: peak, max and avg go
    // back to 0, and min to 120.
    EXPECT_EQ(recorder().getReadings().value("max").toInt(), 80);  // kept after the stop
    startAndWaitForAnswer();
    const QVariantMap readings = recorder().getReadings();
    EXPECT_EQ(readings.value("peak").toInt(), 0);
    EXPECT_EQ(readings.value("max").toInt(), 0);
    EXPECT_EQ(readings.value("min").toInt(), 120);
    EXPECT_EQ(readings.value("avg").toInt(), 0);
}

TEST_F(SnmRecorderTest, WhileNoAudioArrivesTheStaleLevelIsShownButNotCounted)
{
    selectWeighting("dB-A");
    startAndWaitForAnswer();
    for (int value : {50, 60}) {
        recorder().setCalibratedValue(value);
        recorder().getReadings();
    }
    const QVariantMap before = recorder().getReadings();

    // With audioMissing set, twenty file-record readings leave avg, max and min as they were,
    // though 90 is the current value.
    spectrum.audioMissing = true;
    recorder().setCalibratedValue(90);  // a level that stays on screen while nothing is measured
    for (int i = 0; i < 20; ++i) {
        const QVariantMap readings = recorder().getReadingsWithFileRecord(true);
        EXPECT_EQ(readings.value("avg"), before.value("avg"));
        EXPECT_EQ(readings.value("max"), before.value("max"));
        EXPECT_EQ(readings.value("min"), before.value("min"));
    }

    spectrum.audioMissing = false;
    recorder().setCalibratedValue(90);
    recorder().getReadings();
    recorder().getReadings();
    EXPECT_EQ(recorder().getReadings().value("max").toInt(), 90) << "counted again once audio arrives";
}

TEST_F(SnmRecorderTest, StartDeletesThePreviousRecordsFilesUnlessItWasSaved)
{
    const auto csvOf = [](const QString& name) {
        return QDir(FileSystem::documentsDirectory()).filePath(name + ".csv");
    };
    startAndWaitForAnswer();
    const QString unsaved = recorder().currentRecordName();
    // A granted start writes the record's CSV at once, so the file exists before any reading.
    ASSERT_TRUE(QFile::exists(csvOf(unsaved)));
    recorder().stopRecording();

    startAndWaitForAnswer();
    // The second start deletes the unsaved predecessor's CSV. After saveRecordAndStopRecording,
    // the third start keeps the saved one.
    EXPECT_FALSE(QFile::exists(csvOf(unsaved)));
    const QString saved = recorder().currentRecordName();
    recorder().saveRecordAndStopRecording();
    EXPECT_TRUE(recorder().currentRecordSaved());
    EXPECT_FALSE(recorder().isActive());

    startAndWaitForAnswer();
    EXPECT_TRUE(QFile::exists(csvOf(saved)));
}

TEST_F(SnmRecorderTest, ARefusedStartAfterASaveDoesNotCostTheSavedRecordItsFiles)
{
    const QString documents = FileSystem::documentsDirectory();
    recorder().setDelegate(&receiver);
    startAndWaitForAnswer();
    const QString saved = recorder().currentRecordName();
    recorder().saveRecordAndStopRecording();

    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    // A refused start in between must neither replace the saved record as the one to delete nor
    // remove its files.
    startAndWaitForAnswer();
    ASSERT_FALSE(recorder().isActive());
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Granted);
    startAndWaitForAnswer();
    ASSERT_TRUE(recorder().isActive());
    ASSERT_NE(recorder().currentRecordName(), saved);
    EXPECT_TRUE(QFile::exists(QDir(documents).filePath(saved + ".csv")));

    // A start cancelled before the answer leaves the unsaved record current, to be replaced.
    const QString unsaved = recorder().currentRecordName();
    recorder().stopRecording();
    // Starting and stopping before the permission answer is a cancelled start: the unsaved record
    // stays current, and the next granted start deletes its CSV.
    recorder().startRecording();
    recorder().stopRecording();
    startAndWaitForAnswer();
    EXPECT_FALSE(QFile::exists(QDir(documents).filePath(unsaved + ".csv")));
}

TEST_F(SnmRecorderTest, StoredCoefficientReplacesAProfilesCoefficientAtStart)
{
    recorder().setGlobalCalibrationCoefficient(7);  // applied, not stored
    startAndWaitForAnswer();
    EXPECT_EQ(recorder().globalCalibrationCoef(), 7);  // nothing stored: kept
    recorder().stopRecording();

    // setGlobalCoef stores 3 under globalCalibrationCoef, and at start the stored value replaces
    // the applied 7.
    recorder().setGlobalCoef(3);
    recorder().setGlobalCalibrationCoefficient(7);
    startAndWaitForAnswer();
    EXPECT_EQ(recorder().globalCalibrationCoef(), 3);
    EXPECT_EQ(UserDefaults::standard().integerForKey("globalCalibrationCoef"), 3);

    recorder().setGlobalCalibrationCoefficient(7);
    // The reset goes back to the stored 3, not to the last applied value.
    recorder().resetGlobalCalibrationCoefficient();
    EXPECT_EQ(recorder().globalCalibrationCoef(), 3);
}

/// The current record's CSV: its header, then "current,max,avg" of each line.
QStringList recordCsv()
{
    // Reads the CSV named after the current record; a missing file yields an empty list. Each data
    // line must have five fields with a non-empty date and time, which are cut off, so
    // "d,t,64,64,64" becomes "64,64,64".
    QFile csv(QDir(FileSystem::documentsDirectory()).filePath(snmRecorder::sharedInstance().currentRecordName() + ".csv"));
    if (!csv.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    for (int k = 1; k < lines.size(); ++k) {
        const QStringList fields = lines[k].split(',');
        EXPECT_EQ(fields.size(), 5) << lines[k].toStdString();
        EXPECT_FALSE(fields.value(0).isEmpty());
        EXPECT_FALSE(fields.value(1).isEmpty());
        lines[k] = fields.mid(2).join(',');
    }
    return lines;
}

TEST_F(SnmRecorderTest, ReadingWithFileRecordAppendsOneCsvLine)
{
    selectWeighting("dB-C");
    startAndWaitForAnswer();
    recorder().setCalibratedValue(64);
    recorder().getReadingsWithFileRecord(true);
    // With false the reading writes nothing, so exactly one data line follows the header, whose
    // titles name dB-C.
    recorder().getReadingsWithFileRecord(false);
    EXPECT_EQ(recordCsv(), (QStringList{"Date,Time,Current (dB-C),Max (dB-C), Average (dB-C)", "64,64,64"}));
}

TEST_F(SnmRecorderTest, TheCsvStartsWithTheFirstLevelAndItsMaximumIsNeverBelowTheCurrentReading)
{
    selectWeighting("dB-A");
    startAndWaitForAnswer();
    for (int tick = 0; tick < 3; ++tick) {  // the measuring tick runs before the first level comes
        const QVariantMap shown = recorder().getReadingsWithFileRecord(true);
        EXPECT_EQ(shown.value("peak").toInt(), 0);
        EXPECT_EQ(shown.value("max").toInt(), 0);
    }
    // Averages truncate: (70 + 75) / 2 = 72.5 gives 72, and (70 + 75 + 72) / 3 ≈ 72.3 gives 72.
    // The max carries 75 into the third line. The zero readings before the first level leave no
    // line.
    for (int level : {70, 75, 72}) {
        recorder().setCalibratedValue(level);
        recorder().getReadingsWithFileRecord(true);
    }
    EXPECT_EQ(recordCsv(), (QStringList{"Date,Time,Current (dB-A),Max (dB-A), Average (dB-A)", "70,70,70",
                                        "75,75,72", "72,75,72"}));
}

TEST_F(SnmRecorderTest, AWeightingChangeMidRecordKeepsTheCsvInTheWeightingItsHeaderNames)
{
    // The spectrum's raw levels of two sounds; each handler turns them into its weighting.
    const float quieter = -40.5f, louder = -30.5f;
    // int() truncates toward zero, so −30.5 becomes −30; the second argument 0 is the formula's p.
    const auto dbA = [](float level) { return WeightedReadingFormulas::dbA(int(level), 0); };
    const auto dbC = [](float level) { return WeightedReadingFormulas::dbC(int(level), 0); };
    ASSERT_NE(dbA(louder), dbC(louder));
    const auto deliver = [this](float level) {
        recorder().dbaValue(level);
        recorder().dbcValue(level);
    };

    selectWeighting("dB-A");
    startAndWaitForAnswer();
    deliver(louder);
    recorder().getReadingsWithFileRecord(true);

    // The user picks dB-C: the shown statistics start again in dB-C.
    selectWeighting("dB-C");
    // Only the shown statistics restart. The CSV keeps its header's weighting, dB-A, so the tick
    // before the first dB-C level still writes a dB-A line of the louder sound.
    recorder().resetLocalValues();
    recorder().getReadingsWithFileRecord(true);  // a tick before the first dB-C level
    deliver(quieter);
    const QVariantMap shown = recorder().getReadingsWithFileRecord(true);
    EXPECT_EQ(shown.value("peak").toInt(), dbC(quieter));
    EXPECT_EQ(shown.value("max").toInt(), dbC(quieter)) << "restarted in the new weighting";

    const QString aLouder = QString::number(dbA(louder)), aQuieter = QString::number(dbA(quieter));
    // The average over three lines counts the louder dB-A level twice and the quieter one once,
    // integer-divided by 3.
    const QString average = QString::number((dbA(louder) * 2 + dbA(quieter)) / 3);
    EXPECT_EQ(recordCsv(), (QStringList{"Date,Time,Current (dB-A),Max (dB-A), Average (dB-A)",
                                        aLouder + ',' + aLouder + ',' + aLouder,
                                        aLouder + ',' + aLouder + ',' + aLouder,
                                        aQuieter + ',' + aLouder + ',' + average}));
}

TEST_F(SnmRecorderTest, WrappersAnswerTheSharedController)
{
    recorder().setCalibratedValue(42);
    // Both wrappers answer the shared objects, and the controller has registered itself as the
    // spectrum's data delegate.
    EXPECT_EQ(&RecorderWrapper::recorderObject(), static_cast<RecorderProtocol*>(&recorder()));
    EXPECT_EQ(RecorderWrapper::calibratedValue(), 42);
    EXPECT_EQ(SpectrumWrapper::spectrumObject(), &spectrum);
    EXPECT_EQ(spectrum.delegate(), static_cast<DataProvideDelegate*>(&recorder()));  // made its delegate
}

}  // namespace
