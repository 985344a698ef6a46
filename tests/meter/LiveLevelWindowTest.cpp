/*
 * Runs LiveLevelWindow against a real audio server. A played tone must show as a reading that
 * matches the recorder's calibrated value, and a denied microphone must produce a status text and
 * an alert. A private server that stops and starts again must show the no-input status and then
 * clear it. Each window is shown and started, then polled with TestSupport::waitUntil, and two
 * tests save a screenshot beside the test binary.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include "app/MeasuringStartup.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/LiveLevelWindow.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"

namespace {

class LiveLevelWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        SONARIUM_REQUIRE_AUDIO_SERVER();
        MeasuringStartup::registerSharedServices();
        // Stores dB-A as the weighting before any window starts, so the compared reading is
        // A-weighted.
        UserDefaults::standard().setString("dB-A", "weighting");
    }
};

TEST_F(LiveLevelWindowTest, ShowsTheLiveDbAReadingOfTheInput)
{
    PulseTestSink sink(QStringLiteral("live-window"));
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.2, 441)));
    AudioSession::sharedInstance().setPreferredInput(sink.monitorSourceName());

    LiveLevelWindow window;
    window.show();
    window.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window.levelText().toInt() > 60; }, 10000))
        << qPrintable(window.levelText());
    TestSupport::spin(1200);  // a steady reading

    const int shown = window.levelText().toInt();
    // The displayed integer may differ from the recorder's calibrated value by up to 1 through
    // rounding.
    EXPECT_NEAR(shown, snmRecorder::sharedInstance().calibratedValue(), 1);
    EXPECT_TRUE(window.statusText().isEmpty()) << qPrintable(window.statusText());
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath("live-level-window.png");
    EXPECT_TRUE(window.grab().save(png));
    window.close();
}

TEST_F(LiveLevelWindowTest, RefusedMicrophoneSaysSoAndPresentsTheAlert)
{
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    LiveLevelWindow window;
    window.show();
    window.start();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window.statusText().isEmpty(); }));
    EXPECT_EQ(window.statusText(), "Microphone access denied");
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (alert = window.findChild<QMessageBox*>()) != nullptr; }, 4000));
    EXPECT_EQ(alert->windowTitle(), "Microphone access denied");
    EXPECT_EQ(alert->buttons().size(), 2);
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath("live-level-window-denied.png");
    EXPECT_TRUE(window.grab().save(png));
    alert->close();
}

TEST_F(LiveLevelWindowTest, VanishedAudioServerIsShownAndMeasuringResumesWhenItReturns)
{
    PrivatePulseServer server;
    ASSERT_TRUE(server.start());
    // PULSE_SERVER points at the private server only while the inner scope's window exists, and
    // the previous value is put back after the window is closed.
    const QByteArray previousServer = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", server.address().toUtf8());
    {
        LiveLevelWindow window;
        window.show();
        window.start();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window.levelText() != "--"; }, 10000));
        EXPECT_TRUE(window.statusText().isEmpty());

        server.stop();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window.statusText() == "No audio input available"; }, 10000));
        // The recorder stays active while the server is gone, which lets the reading resume once
        // the server starts again.
        EXPECT_TRUE(snmRecorder::sharedInstance().isActive());

        ASSERT_TRUE(server.start());
        EXPECT_TRUE(TestSupport::waitUntil([&] { return window.statusText().isEmpty(); }, 10000));
        window.close();
    }
    qputenv("PULSE_SERVER", previousServer);
}

}  // namespace
