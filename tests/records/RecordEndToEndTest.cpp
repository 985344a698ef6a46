// A record end to end: a tone played into a null sink of the private audio server, captured by
// the real capture chain while the main screen measures, saved with the held save button's
// action, then read back by a new record list as after a restart.
#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <QRegularExpression>

#include "RecordsMainScreen.h"
#include "RecordsTestSupport.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/snmMainViewController.h"
#include "platform/dates/DateStyleFormatter.h"
#include "platform/foundation/SharedInstances.h"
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
    RecordsTest::applyMeasuringLaunchSettings();
    PulseTestSink sink(QStringLiteral("records"));
    ASSERT_TRUE(TestSupport::useSineAsInput(sink, 0.3));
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
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmSpectrum::sharedInstance().getRecorderPeakPowerForChannel() > -100; }))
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
    UserDefaults::standard().synchronize();
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
    snmRecordsDataManager& reloaded = snmRecordsDataManager::sharedInstance();
    ASSERT_EQ(reloaded.itemsCount(), 1);
    EXPECT_EQ(reloaded.itemAtIndex(0)->fileName, name);
    EXPECT_EQ(reloaded.itemAtIndex(0)->minSound, minimum);
    EXPECT_EQ(reloaded.itemAtIndex(0)->maxSound, maximum);
    EXPECT_EQ(reloaded.itemAtIndex(0)->avgSound, average);
}

}  // namespace
