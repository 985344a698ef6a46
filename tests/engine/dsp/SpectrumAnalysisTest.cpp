#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "DspTestSignals.h"
#include "engine/calibration/LinearCalibration.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/Weighting.h"

using namespace DspTestSignals;

namespace {

/// Feeds one full window of a signal into a manager and runs one display tick on it.
bool tickWith(SpectrumAnalysis& analysis, BufferManager& manager, const std::vector<float>& window,
              int32_t windowType = MathParams::Rectangle)
{
    append(manager, window);
    return analysis.processTick(&manager, windowType);
}

/// The bin nearest to `frequency` and its exact frequency, for window length n.
std::pair<int, float> binNear(double frequency, uint32_t n)
{
    const int bin = int(std::lround(frequency / binFrequency(1, n)));
    return {bin, float(bin * (22050.0 / (n / 2)))};
}

double decibels(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

// ---- weighted levels against the closed form ----

struct ToneCase {
    uint32_t frameSize;
    double frequency;
};

class WeightedLevels : public testing::TestWithParam<ToneCase> {};

TEST_P(WeightedLevels, ToneAtABinCentreReadsItsLevelPlusTheWeightAtThatBin)
{
    // Rectangular window, tone on a bin centre: all its power, (a/2)^2, lies in that one bin,
    // so every weighted level is 20 log10(a/2) + W(f). The amplitudes keep the tone far above
    // the summed power floor of the other bins (about -89 dB at N = 16384).
    const auto [n, target] = GetParam();
    const auto [bin, f] = binNear(target, n);
    for (double amplitude : {0.05, 0.5}) {
        BufferManager manager(n);
        SpectrumAnalysis analysis;
        ASSERT_TRUE(tickWith(analysis, manager, sine(amplitude, f, n)));
        const auto& levels = analysis.weightedLevels();
        const double level = decibels(amplitude / 2);
        EXPECT_NEAR(levels.dba, level + Weighting::aWeight(f), 0.01) << "a = " << amplitude;
        EXPECT_NEAR(levels.dbb, level + Weighting::bWeight(f), 0.01) << "a = " << amplitude;
        EXPECT_NEAR(levels.dbc, level + Weighting::cWeight(f), 0.01) << "a = " << amplitude;
        EXPECT_NEAR(levels.dbz, level, 0.01) << "Z is flat; a = " << amplitude;
    }
}

TEST_P(WeightedLevels, TwentyDecibelsMoreInputMovesEveryLevelByTwenty)
{
    const auto [n, target] = GetParam();
    const double f = target;  // off the bin centre on purpose: leakage must scale too
    SpectrumAnalysis quiet, loud;
    BufferManager quietManager(n), loudManager(n);
    ASSERT_TRUE(tickWith(quiet, quietManager, sine(0.05, f, n), MathParams::Hann));
    ASSERT_TRUE(tickWith(loud, loudManager, sine(0.5, f, n), MathParams::Hann));
    EXPECT_NEAR(loud.weightedLevels().dba - quiet.weightedLevels().dba, 20.0, 0.01);
    EXPECT_NEAR(loud.weightedLevels().dbb - quiet.weightedLevels().dbb, 20.0, 0.01);
    EXPECT_NEAR(loud.weightedLevels().dbc - quiet.weightedLevels().dbc, 20.0, 0.01);
    EXPECT_NEAR(loud.weightedLevels().dbz - quiet.weightedLevels().dbz, 20.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(SizesAndFrequencies, WeightedLevels,
                         testing::Values(ToneCase{512, 1000}, ToneCase{2048, 1000}, ToneCase{4096, 1000},
                                         ToneCase{16384, 1000}, ToneCase{2048, 100}, ToneCase{2048, 10000},
                                         ToneCase{16384, 125}),
                         [](const auto& info) {
                             return "N" + std::to_string(info.param.frameSize) + "_" + std::to_string(int(info.param.frequency)) + "Hz";
                         });

TEST(WeightedLevels, EveryWindowGivesTheSameLevels)
{
    // A window lowers the summed power of the bins by its power gain (Hann 4.3 dB, Blackman-Harris
    // 5.9 dB); the levels add it back, so choosing a window for the plot leaves the readings
    // alone. A tone between two bins and broadband noise, each against the rectangular window.
    constexpr uint32_t n = 4096;
    std::vector<float> noise(n);
    uint32_t state = 12345;
    for (float& sample : noise) {
        state = state * 1664525u + 1013904223u;
        sample = 0.2f * (float(state >> 8) / float(1u << 24) - 0.5f);
    }
    const std::vector<std::pair<const char*, std::vector<float>>> inputs = {
        {"tone", sine(0.3, 1000.0 + binFrequency(1, n) / 2, n)}, {"noise", noise}};
    for (const auto& [name, signal] : inputs) {
        BufferManager rectangleManager(n);
        SpectrumAnalysis rectangle;
        ASSERT_TRUE(tickWith(rectangle, rectangleManager, signal, MathParams::Rectangle));
        for (int32_t window : {int32_t(MathParams::Hann), int32_t(MathParams::Hamming), int32_t(MathParams::Sine),
                               int32_t(MathParams::ShiftedSinc), int32_t(MathParams::BlackmanHarris)}) {
            BufferManager manager(n);
            SpectrumAnalysis analysis;
            ASSERT_TRUE(tickWith(analysis, manager, signal, window));
            // Within half a decibel: the windows weigh the frame's samples differently.
            EXPECT_NEAR(analysis.weightedLevels().dbz, rectangle.weightedLevels().dbz, 0.5) << name << ", window " << window;
            EXPECT_NEAR(analysis.weightedLevels().dba, rectangle.weightedLevels().dba, 0.5) << name << ", window " << window;
        }
    }
}

TEST(WeightedLevels, OneKilohertzToneReadsTheSameInEveryWeighting)
{
    constexpr uint32_t n = 4096;
    BufferManager manager(n);
    SpectrumAnalysis analysis;
    ASSERT_TRUE(tickWith(analysis, manager, sine(0.5, 1000.0, n), MathParams::Hann));
    const auto& levels = analysis.weightedLevels();
    EXPECT_NEAR(levels.dba, levels.dbc, 0.1);
    EXPECT_NEAR(levels.dbb, levels.dbc, 0.1);
    EXPECT_NEAR(levels.dbz, levels.dbc, 0.1) << "with a flat Z, dB-Z sits with the others at 1 kHz";
}

TEST(WeightedLevels, CalibrationCurveRaisesEveryBinBeforeWeighting)
{
    constexpr uint32_t n = 2048;
    const auto [bin, f] = binNear(1000.0, n);
    QVariantList points;
    for (double frequency : {30.0, 60.0, 125.0, 250.0, 500.0, 1000.0, 2000.0, 4000.0, 8000.0, 16000.0, 20000.0})
        points.append(QVariantMap{{QStringLiteral("frequency"), frequency}, {QStringLiteral("volume"), 6}});

    BufferManager plainManager(n), calibratedManager(n);
    SpectrumAnalysis plain, calibrated;
    calibrated.setCurrentCalibration(std::make_shared<LinearCalibration>(points));
    const std::vector<float> tone = sine(0.1, f, n);
    ASSERT_TRUE(tickWith(plain, plainManager, tone));
    ASSERT_TRUE(tickWith(calibrated, calibratedManager, tone));
    EXPECT_NEAR(calibrated.weightedLevels().dba - plain.weightedLevels().dba, 6.0, 0.001);
    EXPECT_NEAR(calibrated.sonogramData()[size_t(bin)] - plain.sonogramData()[size_t(bin)], 6.0, 0.001);
    // Below 30 Hz the curve adds nothing.
    EXPECT_EQ(calibrated.sonogramData()[1], plain.sonogramData()[1]);
}

TEST(WeightedLevels, NonFiniteInputReachesTheReceiversAsNonFiniteLevels)
{
    constexpr uint32_t n = 512;
    BufferManager manager(n);
    SpectrumAnalysis analysis;
    std::vector<float> samples = sine(0.1, 1000.0, n);
    samples[100] = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(tickWith(analysis, manager, samples));
    EXPECT_FALSE(std::isfinite(analysis.weightedLevels().dba));
    EXPECT_FALSE(std::isfinite(analysis.weightedLevels().dbz));
}

TEST(SpectrumAnalysis, DoesNothingWithoutNewDataOrWithoutAManager)
{
    SpectrumAnalysis analysis;
    EXPECT_FALSE(analysis.processTick(nullptr, 0));
    BufferManager manager(512);
    append(manager, std::vector<float>(300, 0.1f));  // not yet a full window
    EXPECT_FALSE(analysis.processTick(&manager, 0));
    EXPECT_TRUE(analysis.fftData().empty());
}

// ---- band grouping ----

struct BandCase {
    int scaleType;
    int band;
    int firstBin;  // the band's bins, inclusive
    int lastBin;
};

// With 256 bins (N = 512) bin index = floor / ceil of 256 / 22050 * edge, clamped to 0 .. 255.
const BandCase kBandCases[] = {
    {SpectrumAnalysis::FullOctave, 0, 0, 1},       // 31.5 Hz
    {SpectrumAnalysis::FullOctave, 1, 0, 2},       // 63 Hz
    {SpectrumAnalysis::FullOctave, 3, 2, 5},       // 250 Hz
    {SpectrumAnalysis::FullOctave, 5, 8, 17},      // 1 kHz
    {SpectrumAnalysis::FullOctave, 9, 130, 255},   // 16 kHz (edge above 22050 Hz)
    {SpectrumAnalysis::ThirdOctave, 0, 0, 1},      // 25 Hz, narrower than a bin: still two bins
    {SpectrumAnalysis::ThirdOctave, 29, 206, 255}, // 20 kHz
    {SpectrumAnalysis::SixthOctave, 33, 11, 14},   // 1.06 kHz
};

class BandGrouping : public testing::TestWithParam<BandCase> {};

TEST_P(BandGrouping, BinsOfEqualLevelSumToTenLog10OfTheirCountAbove)
{
    const BandCase& c = GetParam();
    SpectrumAnalysis analysis;
    analysis.setScaleType(c.scaleType);
    const QList<float> bins(256, -60.0f);
    const QList<float> bands = analysis.processData(bins);
    ASSERT_EQ(bands.size(), analysis.getCurrentOctaves().size());
    EXPECT_NEAR(bands[c.band], -60.0 + 10.0 * std::log10(c.lastBin - c.firstBin + 1), 1e-3);
}

TEST_P(BandGrouping, SumsThePowerOfTheBandsBins)
{
    // Levels that differ from bin to bin: the band is 10 log10 of their summed power, which
    // the loudest bins dominate (their mean in dB would sit well below it).
    const BandCase& c = GetParam();
    SpectrumAnalysis analysis;
    analysis.setScaleType(c.scaleType);
    QList<float> bins(256);
    for (int i = 0; i < 256; ++i)
        bins[i] = -100.0f + 7.0f * float(i % 5);
    double power = 0;
    for (int i = c.firstBin; i <= c.lastBin; ++i)
        power += std::pow(10.0, bins[i] / 10.0);
    EXPECT_NEAR(analysis.processData(bins)[c.band], 10.0 * std::log10(power), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Tables, BandGrouping, testing::ValuesIn(kBandCases), [](const auto& info) {
    return "Scale" + std::to_string(info.param.scaleType) + "Band" + std::to_string(info.param.band);
});

TEST(BandGrouping, LinearAndLogarithmicModesPassBinsThrough)
{
    for (int scale : {int(SpectrumAnalysis::Linear), int(SpectrumAnalysis::Logarithmic)}) {
        SpectrumAnalysis analysis;
        analysis.setScaleType(scale);
        const QList<float> bins{-3.0f, -2.0f, -1.0f};
        EXPECT_EQ(analysis.processData(bins), bins);
        EXPECT_TRUE(analysis.getCurrentOctaves().isEmpty());
    }
}

// ---- band levels of the tick (the octave bars) ----

struct BandToneCase {
    int scaleType;
    int32_t window;
    uint32_t frameSize;
    double frequency;  // moved to the nearest bin centre; inside its band in every table
};

class BandLevels : public testing::TestWithParam<BandToneCase> {
protected:
    /// Index of the band of the current scale whose edges hold `frequency`.
    static int bandHolding(const SpectrumAnalysis& analysis, float frequency)
    {
        const QList<Octave> bands = analysis.getCurrentOctaves();
        for (int b = 0; b < bands.size(); ++b)
            if (bands[b].lowFreq <= frequency && frequency < bands[b].highFreq)
                return b;
        return -1;
    }
};

TEST_P(BandLevels, ToneOnABinCentreReadsItsLevelInItsBand)
{
    // All the tone's power, (a/2)^2, lies in its band: in one bin with the rectangular window,
    // spread over three with Hann at a loss of its power gain (-4.3 dB), which the band level
    // adds back. -44 dB is the level QA measured at 1 kHz.
    const BandToneCase& c = GetParam();
    const auto [bin, f] = binNear(c.frequency, c.frameSize);
    for (double level : {-44.0, -10.0}) {
        const double amplitude = 2.0 * std::pow(10.0, level / 20.0);
        BufferManager manager(c.frameSize);
        SpectrumAnalysis analysis;
        analysis.setScaleType(c.scaleType);
        ASSERT_TRUE(tickWith(analysis, manager, sine(amplitude, f, c.frameSize), c.window));
        const int band = bandHolding(analysis, f);
        ASSERT_GE(band, 0);
        ASSERT_EQ(analysis.fftData().size(), size_t(analysis.getCurrentOctaves().size()));
        EXPECT_NEAR(analysis.fftData()[size_t(band)], level, 0.05) << "tone at " << f << " Hz";
        // The bars' peak is that band, at its level.
        ASSERT_TRUE(analysis.localMaximus().has_value());
        EXPECT_NEAR(analysis.localMaximus()->volume, level, 0.05);
        EXPECT_EQ(analysis.localMaximus()->frequency, analysis.getCurrentOctaves()[band].midFreq);
    }
}

std::vector<BandToneCase> bandToneCases()
{
    std::vector<BandToneCase> cases;
    for (int scale : {int(SpectrumAnalysis::FullOctave), int(SpectrumAnalysis::ThirdOctave), int(SpectrumAnalysis::SixthOctave)})
        for (int32_t window : {int32_t(MathParams::Rectangle), int32_t(MathParams::Hann)})
            for (uint32_t n : {4096u, 16384u})
                for (double frequency : {1060.0, 4220.0})
                    cases.push_back({scale, window, n, frequency});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ScalesWindowsSizes, BandLevels, testing::ValuesIn(bandToneCases()), [](const auto& info) {
    const BandToneCase& c = info.param;
    return "Scale" + std::to_string(c.scaleType) + (c.window == MathParams::Hann ? "Hann" : "Rectangle") + "N"
        + std::to_string(c.frameSize) + "_" + std::to_string(int(c.frequency)) + "Hz";
});

TEST(BandLevels, WhiteNoiseRisesThreeDecibelsPerOctave)
{
    // White noise has equal power per hertz, so each octave band, twice as wide as the one below,
    // holds twice the power. Fifteen frames of fresh noise fill the running average, which
    // steadies every bin; the bands 250 Hz .. 8 kHz lie whole below 22050 Hz.
    constexpr uint32_t n = 16384;
    std::mt19937 random(2024);
    std::normal_distribution<float> gaussian(0.0f, 0.1f);
    BufferManager manager(n);
    SpectrumAnalysis analysis;
    analysis.setScaleType(SpectrumAnalysis::FullOctave);
    for (int frame = 0; frame < 15; ++frame) {
        std::vector<float> noise(n);
        for (float& sample : noise)
            sample = gaussian(random);
        ASSERT_TRUE(tickWith(analysis, manager, noise, MathParams::Hann));
    }
    const std::vector<float>& bands = analysis.fftData();
    ASSERT_EQ(bands.size(), 10u);
    for (size_t b = 3; b < 8; ++b)
        EXPECT_NEAR(bands[b + 1] - bands[b], 3.01, 0.3) << "from band " << b << " to the next";
    EXPECT_NEAR((bands[8] - bands[3]) / 5.0, 3.01, 0.1) << "mean rise per octave, 250 Hz .. 8 kHz";
}

TEST(BandGrouping, FullOctaveLevelsAreTheBarsLevelsInSoundLevel)
{
    // Bins of one level: a band reads 10 log10(its bin count) above it, as its bar does, plus
    // the offset to dB SPL (bins 0..1, 8..17 and 130..255 of 256 for 31.5 Hz, 1 kHz and 16 kHz).
    const QList<float> bins(256, -60.0f);
    const QList<float> levels = SpectrumAnalysis::fullOctaveLevels(bins);
    ASSERT_EQ(levels.size(), 10);
    const float offset = SpectrumAnalysis::kSoundLevelOffsetDb;
    EXPECT_NEAR(levels[0], -60.0 + 10.0 * std::log10(2.0) + offset, 0.001);
    EXPECT_NEAR(levels[5], -60.0 + 10.0 + offset, 0.001);
    EXPECT_NEAR(levels[9], -60.0 + 10.0 * std::log10(126.0) + offset, 0.001);
}

TEST(BandGrouping, FullOctaveOutputComesWithEveryTickInEveryScale)
{
    for (int scale = SpectrumAnalysis::Linear; scale <= SpectrumAnalysis::SixthOctave; ++scale) {
        SpectrumAnalysis analysis;
        analysis.setScaleType(scale);
        BufferManager manager(512);
        ASSERT_TRUE(tickWith(analysis, manager, sine(0.1, 1000.0, 512)));
        ASSERT_EQ(analysis.fullOctaveOutput().size(), 10) << "scale " << scale;
        EXPECT_EQ(analysis.fftData().size(), scale <= 1 ? 256u : size_t(analysis.getCurrentOctaves().size()));
    }
}

// ---- peak search ----

struct PeakCase {
    const char* name;
    int scaleType;
    std::vector<float> values;
    std::optional<SpectrumAnalysis::Peak> expected;
};

const PeakCase kPeakCases[] = {
    {"LinearFirstOfEqualMaxima", SpectrumAnalysis::Linear, {1, 5, 5, 2}, SpectrumAnalysis::Peak{5, 5512.5f}},
    {"LogarithmicIndexTimesBinWidth", SpectrumAnalysis::Logarithmic, {-90, -80, -85, -70}, SpectrumAnalysis::Peak{-70, 16537.5f}},
    {"LinearNoValues", SpectrumAnalysis::Linear, {}, std::nullopt},
    {"OctaveBandCentre", SpectrumAnalysis::FullOctave, {-50, -40, -45, -30, -60, -70, -80, -90, -90, -90}, SpectrumAnalysis::Peak{-30, 250}},
    {"OctaveFirstOfEqualMaxima", SpectrumAnalysis::FullOctave, {-50, -20, -20, -30, -60, -70, -80, -90, -90, -90}, SpectrumAnalysis::Peak{-20, 63}},
    {"OctaveNothingAboveTheSearchStart", SpectrumAnalysis::FullOctave, {-20000, -20000}, SpectrumAnalysis::Peak{1, 100}},
    {"OctaveNoValues", SpectrumAnalysis::ThirdOctave, {}, SpectrumAnalysis::Peak{1, 100}},
};

class PeakSearch : public testing::TestWithParam<PeakCase> {};

TEST_P(PeakSearch, FindsTheFirstGreatestValueAndItsFrequency)
{
    const PeakCase& c = GetParam();
    SpectrumAnalysis analysis;
    analysis.setScaleType(c.scaleType);
    EXPECT_EQ(analysis.getLocalMaximumOf(c.values.data(), c.values.size()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PeakSearch, testing::ValuesIn(kPeakCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PeakSearch, PeakDictionaryCarriesVolumeAndFrequency)
{
    const QVariantMap peak = SpectrumAnalysis::Peak{-12.5f, 440.0f}.toDictionary();
    EXPECT_EQ(peak.value(QStringLiteral("volume")).toFloat(), -12.5f);
    EXPECT_EQ(peak.value(QStringLiteral("frequency")).toFloat(), 440.0f);
    EXPECT_EQ(peak.size(), 2);
}

// ---- holds ----

class Holds : public testing::Test {
protected:
    static constexpr uint32_t n = 512;
    static constexpr int toneBin = 12;

    std::vector<float> tone(double amplitude, double dc = 0.0) const
    {
        std::vector<float> samples = sine(amplitude, binFrequency(toneBin, n), n);
        for (float& s : samples)
            s += float(dc);
        return samples;
    }

    SpectrumAnalysis analysis;
};

TEST_F(Holds, StartFromTheSentinelsAndThenFollowTheExtremes)
{
    BufferManager manager(n);
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    EXPECT_TRUE(analysis.isMaxReady());
    EXPECT_EQ(analysis.maxData(), std::vector<float>(n / 2, -130.0f));
    EXPECT_EQ(analysis.minData(), std::vector<float>(n / 2, 10.0f));

    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    EXPECT_EQ(analysis.maxData(), analysis.fftData());
    EXPECT_EQ(analysis.minData(), analysis.fftData());
    const float quietLevel = analysis.fftData()[toneBin];

    BufferManager loudManager(n);  // a fresh average, so the tick reads the loud tone alone
    ASSERT_TRUE(tickWith(analysis, loudManager, tone(1.0)));
    EXPECT_NEAR(analysis.maxData()[toneBin], -6.02f, 0.01f);
    EXPECT_EQ(analysis.minData()[toneBin], quietLevel);
}

struct RestartCase {
    const char* name;
    double dcOfTheLoudTicks;  // 2.0 puts the DC bin at +6 dB: a held maximum above 0 dB
    bool explicitReset;
    bool expectRestart;
};

class HoldRestart : public Holds, public testing::WithParamInterface<RestartCase> {};

TEST_P(HoldRestart, RestartsOnASpikeOrARequestAndOtherwiseKeepsTheMaximum)
{
    const RestartCase& c = GetParam();
    BufferManager loud(n), quiet(n);
    ASSERT_TRUE(tickWith(analysis, loud, tone(1.0, c.dcOfTheLoudTicks)));
    ASSERT_TRUE(tickWith(analysis, loud, tone(1.0, c.dcOfTheLoudTicks)));
    if (c.explicitReset)
        analysis.resetMaxMinData();
    ASSERT_TRUE(tickWith(analysis, quiet, tone(0.01)));
    const float held = analysis.maxData()[toneBin];
    if (c.expectRestart)
        EXPECT_EQ(held, analysis.fftData()[toneBin]);
    else
        EXPECT_NEAR(held, -6.02f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldRestart,
                         testing::Values(RestartCase{"NoSpike", 0.0, false, false},
                                         RestartCase{"SpikeAboveZeroDecibels", 2.0, false, true},
                                         RestartCase{"ExplicitRequest", 0.0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Holds, ChangingTheScaleRestartsBothHoldsAtTheNewLength)
{
    BufferManager manager(n);
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    analysis.setScaleType(SpectrumAnalysis::ThirdOctave);
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    EXPECT_EQ(analysis.maxData(), std::vector<float>(30, -130.0f));
    EXPECT_EQ(analysis.minData(), std::vector<float>(30, 10.0f));
}

TEST_F(Holds, SwitchingAHoldModeClearsReadinessAndReportsItsPeak)
{
    BufferManager manager(n);
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    EXPECT_FALSE(analysis.holdedMaximus().has_value());
    EXPECT_FALSE(analysis.holdedMinimus().has_value());

    analysis.setHoldMaximum(true);
    analysis.setHoldMinimum(true);
    EXPECT_FALSE(analysis.isMaxReady());
    EXPECT_TRUE(analysis.maxData().empty());
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    ASSERT_TRUE(analysis.holdedMaximus().has_value());
    EXPECT_EQ(analysis.holdedMaximus()->frequency, float(binFrequency(toneBin, n)));
    ASSERT_TRUE(analysis.localMaximus().has_value());
    EXPECT_EQ(analysis.localMaximus()->frequency, float(binFrequency(toneBin, n)));
    EXPECT_TRUE(analysis.holdedMinimus().has_value());
}

TEST_F(Holds, PeakDictionariesFollowEveryTickAndLeaveKeptCopiesAlone)
{
    const auto expectDictionaries = [](const QList<QVariantMap>& list, const std::optional<SpectrumAnalysis::Peak>& peak) {
        ASSERT_EQ(list.size(), peak ? 1 : 0);
        if (peak)
            EXPECT_EQ(list.first(), peak->toDictionary());
    };
    BufferManager manager(n);
    analysis.setHoldMaximum(true);
    ASSERT_TRUE(tickWith(analysis, manager, tone(0.1)));
    const SpectrumAnalysis::PeakDictionaries kept = analysis.peakDictionaries();
    const SpectrumAnalysis::Peak keptLocal = *analysis.localMaximus();

    BufferManager loudManager(n);
    ASSERT_TRUE(tickWith(analysis, loudManager, tone(1.0)));
    ASSERT_NE(analysis.localMaximus()->volume, keptLocal.volume);
    const SpectrumAnalysis::PeakDictionaries& now = analysis.peakDictionaries();
    expectDictionaries(now.local, analysis.localMaximus());
    expectDictionaries(now.holdedMax, analysis.holdedMaximus());
    expectDictionaries(now.holdedMin, analysis.holdedMinimus());
    EXPECT_EQ(kept.local.first(), keptLocal.toDictionary()) << "a receiver's copy must not change";

    analysis.setHoldMaximum(false);
    ASSERT_TRUE(tickWith(analysis, loudManager, tone(1.0)));
    expectDictionaries(analysis.peakDictionaries().holdedMax, std::nullopt);
    expectDictionaries(analysis.peakDictionaries().local, analysis.localMaximus());
}

}  // namespace
