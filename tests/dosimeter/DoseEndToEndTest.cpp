// The dose road end to end: a steady 1 kHz tone played into a null sink of the private audio
// server, captured through the real capture chain, weighted by the measurement controller and
// filed by the shared dose store.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMap>

#include <algorithm>
#include <cmath>

#include "DosimeterTestSupport.h"
#include "startup/MeasuringStartup.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/recorder/snmRecorderProtocol.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "support/MeterTicks.h"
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

/// Hands every sample on to the dose store and keeps the time it handed on for each level.
class SampleTap : public snmRecorderProtocol {
public:
    explicit SampleTap(snmRecorderProtocol& store) : store_(store) {}
    void noiseValueWasUpdated(int level, float intervalSeconds) override
    {
        secondsAtLevel[level] += intervalSeconds;
        store_.noiseValueWasUpdated(level, intervalSeconds);
    }
    double secondsInBand(qint64 band) const
    {
        double total = 0;
        for (auto it = secondsAtLevel.cbegin(); it != secondsAtLevel.cend(); ++it)
            total += RootDecibelService::bandKey(NoiseStandard::OSHA, it.key()) == band ? it.value() : 0;
        return total;
    }
    QMap<int, double> secondsAtLevel;

private:
    snmRecorderProtocol& store_;
};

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
    SampleTap tap(store);
    recorder.setMockDelegate(&tap);
    RecordingStoreDelegate delegate;
    store.addDelegate(&delegate);
    const NoiseTable oshaBefore = store.OSHATypeInfo();
    recorder.startRecording();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive(); }));
    // The tone has arrived and the level settled.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.calibratedValue() > 60; }));
    ASSERT_NO_FATAL_FAILURE(TestSupport::waitForMeterTicks());

    // Measure over a span of accepted samples: from one reported sample to another.
    ASSERT_TRUE(delegate.waitForCalls(int(delegate.calls.size()) + 1));
    const double startOsha = tableSeconds(store.OSHATypeInfo());
    const double startNiosh = tableSeconds(store.NIOSHTypeInfo());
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

    // The steady level's band row receives the time of every sample at a level in it, and that
    // is most of the time. (A busy machine may let the test sink's playback run dry: its silence
    // lowers some samples, whose time goes to lower rows.)
    const auto steadiest = std::max_element(tap.secondsAtLevel.cbegin(), tap.secondsAtLevel.cend());
    ASSERT_NE(steadiest, tap.secondsAtLevel.cend());
    const qint64 bandKey = RootDecibelService::bandKey(NoiseStandard::OSHA, steadiest.key());
    const double tapped = tap.secondsInBand(bandKey);
    const auto filedInBand = [&] { return store.OSHATypeInfo().at(bandKey).spendTimeValue - oshaBefore.at(bandKey).spendTimeValue; };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return std::abs(filedInBand() - tapped) < 0.01; }))
        << "band " << bandKey << ": " << filedInBand() << " s filed of " << tapped << " s";
    double tappedTotal = 0;
    for (const double seconds : tap.secondsAtLevel)
        tappedTotal += seconds;
    EXPECT_GT(tapped, 0.5 * tappedTotal) << "band " << bandKey << " of " << steadiest.key() << " dB";
    store.removeDelegate(&delegate);
    recorder.setMockDelegate(nullptr);
}
