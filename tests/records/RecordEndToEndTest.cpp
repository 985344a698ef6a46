// A record end to end: a tone played into a null sink of the private audio server, captured by
// the real capture chain while the main screen measures, saved with the held save button's
// action, then read back by a new record list as after a restart.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <memory>
#include <QRegularExpression>

#include "RecordsMainScreen.h"
#include "RecordsTestSupport.h"
#include "startup/AppStartup.h"
#include "startup/DesktopLaunchServices.h"
#include "shell/snmAppDelegate.h"
#include "engine/capture/AudioRecorderDelegate.h"
#include "engine/capture/SAudioController.h"
#include "platform/watch/WatchSession.h"
#include "platform/device/DeviceProfile.h"
#include "services/StoredSettingDefaults.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/snmMainViewController.h"
#include "platform/application/Application.h"
#include "platform/dates/DateStyleFormatter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/location/LocationManager.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "records/FileRecorderManager.h"
#include "records/snmRecordsDataManager.h"
#include "support/AudioTestFiles.h"
#include "support/PulseTestSink.h"
#include "support/SineInput.h"

namespace {

TEST(RecordEndToEnd, AMeasuredToneIsSavedWithItsCsvStatisticsAndAudioAndSurvivesARestart)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    ASSERT_TRUE(RecordsTest::enableExtendedCsv());
    PulseTestSink sink(QStringLiteral("records"));
    RecordsTest::applyMeasuringLaunchSettings();
    ASSERT_TRUE(TestSupport::useSineAsInput(sink, 0.3));
    UserDefaults& store = UserDefaults::standard();

    std::unique_ptr<Window> window;
    snmMainViewController* screen = RecordsTest::launchMainScreenMeasuring(window);
    ASSERT_NE(screen, nullptr);
    screen->stopUpdateUIWithReadings();  // the three readings below are the only ones
    UISpectrumView* spectrumView = snmSpectrum::sharedInstance().spectrumView();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QList<float> frame = spectrumView->getFftArray();
        return !frame.isEmpty() && *std::max_element(frame.cbegin(), frame.cend()) > -60;
    })) << "the tone reaches the spectrum";
    const QString name = snmRecorder::sharedInstance().currentRecordName();
    for (int i = 0; i < 3; ++i) {
        screen->measureDB();
        TestSupport::spin(150);
    }
    ASSERT_TRUE(TestSupport::waitUntil([] {  // 0 until the record's stream has metered
        const int metering = snmSpectrum::sharedInstance().getRecorderPeakPowerForChannel();
        return metering < 0 && metering > -100;
    }))
        << "the record's own stream delivers audio";
    screen->saveRecord();

    const QString csv = RecordsTest::readFile(FileRecorderManager::pathForDocumentWithName(name + ".csv"));
    const QStringList lines = csv.split('\n');
    ASSERT_EQ(lines.size(), 5) << csv.toStdString();  // header, three readings, the empty rest
    EXPECT_EQ(lines[0], "Date,Time,Current (dB-A),Max (dB-A), Average (dB-A)");
    QString today = DateStyleFormatter::format(QDateTime::currentDateTime(), DateStyleFormatter::Style::Medium,
                                               DateStyleFormatter::Style::None);
    today.remove(',');
    const QRegularExpression reading("^" + QRegularExpression::escape(today) + ",[^,]+,\\d+,\\d+,\\d+$");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(reading.match(lines[i]).hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(lines[4], "");

    const QString linear = RecordsTest::readFile(FileRecorderManager::pathForDocumentWithName(name + "_extended.csv"));
    const QString logarithmic =
        RecordsTest::readFile(FileRecorderManager::pathForDocumentWithName(name + "_extended_logarithm.csv"));
    const int bins = FileRecorderManager::sharedRecoder().currentDetailedData()->itemsCount();
    ASSERT_GT(bins, 1);
    EXPECT_EQ(linear.count('\n'), 1 + bins);
    EXPECT_EQ(logarithmic.count('\n'), 1 + bins / 2);
    EXPECT_TRUE(linear.startsWith(",MIN,MAX,AVG\n30Hz,"));
    const QRegularExpression row("^\\d+Hz,-?\\d+\\.\\d{6},-?\\d+\\.\\d{6},-?\\d+\\.\\d{6}$");
    EXPECT_TRUE(row.match(linear.section('\n', 1, 1)).hasMatch()) << linear.section('\n', 1, 1).toStdString();

    const TestSupport::DecodedFile audio = TestSupport::decodeFile(FileRecorderManager::pathForDocumentWithName(name + ".caf"));
    ASSERT_TRUE(audio.opened);
    EXPECT_EQ(audio.format.codecName, "aac");
    EXPECT_GT(audio.frames(), 0u);

    const auto saved = snmRecordsDataManager::sharedInstance().itemAtIndex(0);
    ASSERT_NE(saved, nullptr);
    const qint64 minimum = *saved->minSound, maximum = *saved->maxSound, average = *saved->avgSound;
    EXPECT_GT(maximum, 30) << "the tone is loud";

    window.reset();
    store.synchronize();
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
    snmRecordsDataManager& reloaded = snmRecordsDataManager::sharedInstance();
    ASSERT_EQ(reloaded.itemsCount(), 1);
    EXPECT_EQ(reloaded.itemAtIndex(0)->fileName, name);
    EXPECT_EQ(reloaded.itemAtIndex(0)->minSound, minimum);
    EXPECT_EQ(reloaded.itemAtIndex(0)->maxSound, maximum);
    EXPECT_EQ(reloaded.itemAtIndex(0)->avgSound, average);
}

/// Counts the frames the capture chain delivers (PulseAudio thread).
class DeliveredFramesCounter : public AudioRecorderDelegate {
public:
    void didRenderAudioSampleBuffer(const AudioSlice& slice) override { frames.fetch_add(slice.frameCount, std::memory_order_relaxed); }
    std::atomic<uint64_t> frames{0};
};

TEST(RecordEndToEnd, AMeasurementAWatchStartsBeforeTheMainScreenExistsHasAudioFromItsFirstCsvLineOn)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("watch-record"));
    RecordsTest::applyMeasuringLaunchSettings();
    ASSERT_TRUE(TestSupport::useSineAsInput(sink, 0.3));
    RecordsTest::registerLaunchComponents();
    UserDefaults::standard().setInteger(500, "RESPONSE_TIME_IN_MILLISECONDS");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WatchSession watch(folder.filePath(QStringLiteral("watch.sock")));
    snmAppDelegate delegate(std::make_unique<DesktopLaunchServices>(), &watch);
    watch.setDelegate(&delegate);
    ASSERT_TRUE(watch.activateSession());

    // The watch asks for readings during launch: measuring starts with a record.
    QLocalSocket socket;
    socket.connectToServer(watch.serverPath());
    ASSERT_TRUE(socket.waitForConnected(30000));
    socket.write("{\"counterValue\": 1}\n");
    socket.flush();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return socket.canReadLine(); }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    const QString name = snmRecorder::sharedInstance().currentRecordName();
    ASSERT_FALSE(name.isEmpty());

    // Seconds of the tone go by before the main screen takes its first reading.
    SAudioController* capture = snmSpectrum::sharedInstance().spectrumView()->audioController();
    auto delivered = std::make_shared<DeliveredFramesCounter>();
    capture->setAudioRecorderDelegate(delivered);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return delivered->frames.load() >= 3 * 44100; }));
    capture->setAudioRecorderDelegate(nullptr);

    std::unique_ptr<Window> window;
    snmMainViewController* screen = RecordsTest::showMainScreen(window);
    ASSERT_NE(screen, nullptr);
    const QString csvPath = FileRecorderManager::pathForDocumentWithName(name + ".csv");
    const auto csvRows = [&] { return RecordsTest::readFile(csvPath).count('\n') - 1; };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return csvRows() >= 1; }));
    QElapsedTimer sinceFirstRow;
    sinceFirstRow.start();
    const double interval = snmMainViewController::responseTimeInterval();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return csvRows() * interval >= 3; }));
    screen->saveRecord();
    const double secondsSinceFirstRow = sinceFirstRow.elapsed() / 1000.0;
    const int rows = csvRows();

    const TestSupport::DecodedFile audio = TestSupport::decodeFile(FileRecorderManager::pathForDocumentWithName(name + ".caf"));
    ASSERT_TRUE(audio.opened);
    const double audioSeconds = audio.frames() / 44100.0;
    ASSERT_EQ(snmRecordsDataManager::sharedInstance().itemsCount(), 1);
    const QStringList listed = snmRecordsDataManager::sharedInstance().itemAtIndex(0)->recordLength.value_or(QString()).split(':');
    ASSERT_EQ(listed.size(), 2);
    const int listedSeconds = listed[0].toInt() * 60 + listed[1].toInt();

    // The audio is the time from the first CSV line to the save, give or take one reading; the
    // listed length is in whole seconds. The main screen's tick may fall behind on a busy
    // machine, never ahead: its lines never stand for more than the audio holds. The last line
    // comes one interval after the one before, the save may follow it at once, and the end of
    // the audio may lack the record stream's last delivery (2048 frames) and the encoder's last
    // partial AAC frame (1024).
    EXPECT_NEAR(audioSeconds, secondsSinceFirstRow, interval) << rows << " rows";
    EXPECT_NEAR(listedSeconds + 0.5, audioSeconds, 0.6 + interval);
    const double streamEndSlack = (2048.0 + 1024.0) / 44100;
    EXPECT_LE((rows - 1) * interval, audioSeconds + streamEndSlack) << rows << " rows";
    EXPECT_GE(rows * interval, 3);
    socket.disconnectFromServer();
}

}  // namespace
