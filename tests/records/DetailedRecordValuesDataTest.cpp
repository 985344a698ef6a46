#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "records/DetailedRecordValuesData.h"

namespace {

DetailedRecordValuesData foldedFrames(const QList<QList<float>>& frames)
{
    DetailedRecordValuesData data;
    for (const QList<float>& frame : frames)
        data.newFftArrayReceived(frame, [](bool) {});
    return data;
}

TEST(DetailedRecordValuesData, TheFirstFrameIsStoredAsItIsAndLaterFramesAreFolded)
{
    DetailedRecordValuesData data;
    std::vector<bool> answers;
    data.newFftArrayReceived({-10, -50, -90}, [&](bool folded) { answers.push_back(folded); });
    data.newFftArrayReceived({-30, -40, NAN}, [&](bool folded) { answers.push_back(folded); });
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(data.maxArray(), (QList<float>{-10, -40, -90}));
    EXPECT_EQ(data.minArray(), (QList<float>{-30, -50, -90})) << "a value that is not a number loses to a number";
    // The average is of the energy: 10 log10 of the mean of 10^(L/10).
    EXPECT_NEAR(data.avgArray()[0], 10 * std::log10((1e-1 + 1e-3) / 2), 1e-4);
    EXPECT_NEAR(data.avgArray()[1], 10 * std::log10((1e-5 + 1e-4) / 2), 1e-4);
    EXPECT_EQ(data.currentAvgIteration(), 2u);
    EXPECT_TRUE(data.hasData());
}

TEST(DetailedRecordValuesData, FramesOfAnotherLengthAreStretchedToTheLargerLength)
{
    struct Case {
        QList<float> first, second;
        QList<float> expectedMax;
    };
    const Case cases[] = {
        {{-10, -20}, {-5, -30, -30, -15}, {-5, -10, -20, -15}},  // stored arrays stretched
        {{-5, -30, -30, -15}, {-10, -20}, {-5, -10, -20, -15}},  // the frame stretched
    };
    for (const Case& c : cases) {
        const DetailedRecordValuesData data = foldedFrames({c.first, c.second});
        EXPECT_EQ(data.maxArray(), c.expectedMax);
        EXPECT_EQ(data.itemsCount(), 4);
    }
    QList<float> array{1, 2, 3};
    DetailedRecordValuesData::modifyArray(array, 7);  // k = 1: not a multiple, each value twice
    EXPECT_EQ(array, (QList<float>{1, 1, 2, 2, 3, 3}));
}

TEST(DetailedRecordValuesData, ExtendedCsvTextsOfFourBins)
{
    const DetailedRecordValuesData data = foldedFrames({{-63.25f, -10, -20, -30}, {-60, -12, -24, -36}});
    EXPECT_EQ(data.linearCSVString(data.avgArray()), QString(",MIN,MAX,AVG\n"
                                              "30Hz,-63.250000,-60.000000,-61.327827\n"
                                              "5535Hz,-12.000000,-10.000000,-10.885874\n"
                                              "11040Hz,-24.000000,-20.000000,-21.554895\n"
                                              "16545Hz,-36.000000,-30.000000,-32.037071\n"));
    EXPECT_EQ(data.logarithmicCSVString(data.avgArray()), QString(",MIN,MAX,AVG\n"
                                                   "29Hz,-63.250000,-60.000000,-61.327827\n"
                                                   "813Hz,-12.000000,-10.000000,-10.885874\n"));
    EXPECT_EQ(foldedFrames({{-1}}).logarithmicCSVString({-1}), QString(",MIN,MAX,AVG\n"));
}

TEST(DetailedRecordValuesData, LookupsAddOneHundredThirtyAtTheClosestBin)
{
    const DetailedRecordValuesData data = foldedFrames({{-100, -80, -60, -40}, {-110, -70, -60, -50}});
    EXPECT_EQ(data.getIndexForClosestFrequency(20), 0);
    EXPECT_EQ(data.getIndexForClosestFrequency(5536), 2);
    EXPECT_EQ(data.getIndexForClosestFrequency(50000), 3);
    EXPECT_FLOAT_EQ(data.getMaxForClosestFrequency(50000), 90);
    EXPECT_FLOAT_EQ(data.getMinForClosestFrequency(31), 50);
    EXPECT_NEAR(data.getAvgForClosestFrequency(31), 130 + 10 * std::log10((1e-8 + 1e-7) / 2), 1e-4);
}

TEST(DetailedRecordValuesData, ALoudStretchWeighsByItsEnergyInTheAverage)
{
    // A minute at -51 dB then 40 s at -21 dB, one frame a second: the energy average is about
    // -25 dB, far above the -39 dB mean of the decibels.
    DetailedRecordValuesData data;
    for (int second = 0; second < 100; ++second)
        data.newFftArrayReceived({second < 60 ? -51.0f : -21.0f}, [](bool) {});
    EXPECT_NEAR(data.avgArray()[0], 10 * std::log10((60 * std::pow(10.0, -5.1) + 40 * std::pow(10.0, -2.1)) / 100), 0.01);
}

TEST(DetailedRecordValuesData, AnOctaveBandSumsThePowerOfItsBins)
{
    // 512 bins of 43.07 Hz: the 1 kHz band (707..1414 Hz) holds bins 17..32, the 63 Hz band
    // (44.5..89 Hz) bin 2 only, the 8 kHz band bins 132..262.
    QList<float> levels(512, -200.0f);
    levels[23] = -30;  // 990.5 Hz
    levels[30] = -30;  // 1292 Hz
    levels[33] = 0;    // 1421 Hz: the next band
    levels[2] = -50;   // 86 Hz
    struct Case {
        double centre;
        float level;
    };
    for (const Case& c : {Case{1000, float(-30 + 10 * std::log10(2.0))}, Case{63, -50}, Case{2000, 0}})
        EXPECT_NEAR(DetailedRecordValuesData::octaveBandLevel(levels, c.centre), c.level, 0.01) << c.centre;
    EXPECT_LT(DetailedRecordValuesData::octaveBandLevel(levels, 8000), -170);
    // Bins wider than the band: the nearest bin stands for it.
    EXPECT_FLOAT_EQ(DetailedRecordValuesData::octaveBandLevel({-1, -2, -3, -4}, 63), -1);
    EXPECT_TRUE(std::isinf(DetailedRecordValuesData::octaveBandLevel({}, 63)));
}

TEST(DetailedRecordValuesData, AWeightingIsTheStandardCurve)
{
    struct Case {
        float hz, db;
    };
    // The standard table is at the exact base-ten band frequencies (10^1.5 Hz for "31.5 Hz").
    for (const Case& c : {Case{1000, 0.0f}, Case{100, -19.1f}, Case{10000, -2.5f}, Case{31.6228f, -39.4f}})
        EXPECT_NEAR(DetailedRecordValuesData::aWeight(c.hz), c.db, 0.1) << c.hz;
    EXPECT_TRUE(std::isinf(DetailedRecordValuesData::aWeight(0)));
}

TEST(DetailedRecordValuesData, EnergySumsMatchADirectSum)
{
    QList<float> levels;
    for (int i = 0; i < 64; ++i)
        levels.append(-90.0f + float((i * 37) % 50));
    double power = 0;
    for (int i = 1; i < 64; ++i) {
        const double hz = 22050.0 / 64 * i;
        power += std::pow(10.0, (levels[i] + DetailedRecordValuesData::aWeight(float(hz))) / 10.0);
    }
    EXPECT_NEAR(DetailedRecordValuesData::dbaValueFor(levels), 10 * std::log10(power), 1e-3);
    EXPECT_TRUE(std::isinf(DetailedRecordValuesData::dbaValueFor({})));

    const DetailedRecordValuesData data = foldedFrames({levels, levels});
    EXPECT_FLOAT_EQ(data.laeqValue(), DetailedRecordValuesData::dbaValueFor(levels));
    EXPECT_FLOAT_EQ(data.minDbaValue(), data.maxDbaValue());
}

TEST(DetailedRecordValuesData, AFlatBottomSpectrumDrawsAFlatLineAtTheBottom)
{
    const DetailedRecordValuesData data = foldedFrames({QList<float>(512, -120.0f)});
    const QPainterPath path = data.maxSpectrumPath(QSizeF(300, 200));
    ASSERT_GT(path.elementCount(), 50);
    for (int i = 0; i < path.elementCount(); ++i)
        EXPECT_NEAR(path.elementAt(i).y, 200.0, 1e-6);
    EXPECT_EQ(path.elementAt(0).x, 0.0);

    const QPainterPath shifted = data.maxSpectrumPath(QSizeF(300, 200), 180);  // -120 drawn at 60 of 0..120 dB
    for (int i = 0; i < shifted.elementCount(); ++i)
        EXPECT_NEAR(shifted.elementAt(i).y, 100.0, 1e-6);

    const QImage image = data.getGraphImageWithSize(QSizeF(300, 200), 4);
    EXPECT_EQ(qAlpha(image.pixel(150, 100)), 0);
    EXPECT_EQ(image.pixelColor(150, 199).blue(), 255);
}

/// The highest level the drawn maximum curve reaches within a third of an octave of `hz`, read
/// off `path` drawn in a box of `size` with the default offset (0 dB at the top, -120 at the bottom).
double drawnPeakLevelNear(const QPainterPath& path, const QSizeF& size, double hz)
{
    const auto xOf = [&](double f) { return (std::log10(f) - DetailedRecordValuesData::kLog10Of30) / DetailedRecordValuesData::kLog10Of735 * size.width(); };
    double top = size.height();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        if (p.x() >= xOf(hz / 1.26) && p.x() <= xOf(hz * 1.26))
            top = std::min(top, p.y());
    }
    return (size.height() - top) * 120.0 / size.height() - 120.0;
}

TEST(DetailedRecordValuesData, TheMaximumCurveReachesATonesPeakWhereverNeighbouringBinsAreMerged)
{
    // The analyser's bins of a tone (a Hann window's main lobe over three bins) on a quiet
    // floor; from about 450 Hz up several bins share one drawn point.
    constexpr int kBins = 4096;
    constexpr float kPeakDb = -30;
    const QSizeF reportGraph(1425, 1045);
    for (const double toneHz : {250.0, 1000.0, 4000.0, 6000.0}) {
        SCOPED_TRACE(toneHz);
        QList<float> frame(kBins, -100.0f);
        const int bin = int(std::lround(toneHz * kBins / 22050.0));
        frame[bin] = kPeakDb;
        frame[bin - 1] = frame[bin + 1] = kPeakDb - 6;
        const DetailedRecordValuesData data = foldedFrames({frame});
        const double drawn = drawnPeakLevelNear(data.maxSpectrumPath(reportGraph), reportGraph, toneHz);
        // Sampled every 2 points, the curve may pass a sharp peak a little below its top.
        EXPECT_GT(drawn, kPeakDb - 2.0) << "the peak is drawn at its level";
    }
}

}  // namespace
