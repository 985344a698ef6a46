// The dose road end to end: a steady 1 kHz tone played into a null sink of the private audio
// server, captured through the real capture chain, weighted by the measurement controller and
// filed by the shared dose store.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "DosimeterTestSupport.h"
#include "startup/MeasuringStartup.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "support/PulseTestSink.h"
#include "support/SineInput.h"

using namespace DosimeterTest;

namespace {

double tableSeconds(const NoiseTable& table)
{
    double total = 0;
    for (const auto& [key, row] : table)
        total += row.spendTimeValue;
    return total;
}

}  // namespace

TEST(DoseEndToEnd, ASteadyToneFillsItsBandRowAtTheMeasuredRate)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    FakeClock clock;
    MeasuringStartup::registerSharedServices();
    UserDefaults::standard().setString(QStringLiteral("dB-A"), QStringLiteral("weighting"));
    UserDefaults::standard().setInteger(500, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    PulseTestSink sink(QStringLiteral("dose-road"));
    ASSERT_TRUE(TestSupport::useSineAsInput(sink, 0.2));

    snmRecorder& recorder = snmRecorder::sharedInstance();
    MockDecibelService& store = MockDecibelService::sharedInstance();
    recorder.setMockDelegate(&store);
    RecordingStoreDelegate delegate;
    store.addDelegate(&delegate);
    recorder.startRecording();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive(); }));
    // The tone has arrived and the level settled.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.calibratedValue() > 60; }));
    TestSupport::spin(1000);

    // Measure over a span of accepted samples: from one reported sample to another.
    ASSERT_TRUE(delegate.waitForCalls(int(delegate.calls.size()) + 1));
    const double startOsha = tableSeconds(store.OSHATypeInfo());
    const double startNiosh = tableSeconds(store.NIOSHTypeInfo());
    const NoiseTable oshaAtStart = store.OSHATypeInfo();
    QElapsedTimer span;
    span.start();
    ASSERT_TRUE(delegate.waitForCalls(int(delegate.calls.size()) + 12));
    const double elapsed = span.elapsed() / 1000.0;
    recorder.stopRecording();

    const qint64 level = store.currentDBValue();
    EXPECT_NEAR(level, recorder.calibratedValue(), 2) << "the store gets the A-weighted level";
    const double filedOsha = tableSeconds(store.OSHATypeInfo()) - startOsha;
    const double filedNiosh = tableSeconds(store.NIOSHTypeInfo()) - startNiosh;
    // Each sample is credited the measured time since the one before, so the tables grow with
    // the clock on the wall (a sample's time, at most one interval, is the margin).
    EXPECT_NEAR(filedOsha, elapsed, 0.6 + 0.15 * elapsed);
    EXPECT_NEAR(filedNiosh, filedOsha, 0.01);

    // The steady level's band row received (nearly) all of it.
    const qint64 bandKey = RootDecibelService::bandKey(NoiseStandard::OSHA, level);
    const double inBand = store.OSHATypeInfo().at(bandKey).spendTimeValue - oshaAtStart.at(bandKey).spendTimeValue;
    EXPECT_GT(inBand, 0.9 * filedOsha) << "band " << bandKey << " at " << level << " dB";
    store.removeDelegate(&delegate);
}
