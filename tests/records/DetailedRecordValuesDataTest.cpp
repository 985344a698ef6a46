#include <gtest/gtest.h>

#include <QImage>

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
    EXPECT_FLOAT_EQ(data.avgArray()[0], -20);
    EXPECT_FLOAT_EQ(data.avgArray()[1], -45);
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
    EXPECT_EQ(data.linearCSVString(), QString(",MIN,MAX,AVG\n"
                                              "30Hz,-63.250000,-60.000000,-61.625000\n"
                                              "5535Hz,-12.000000,-10.000000,-11.000000\n"
                                              "11040Hz,-24.000000,-20.000000,-22.000000\n"
                                              "16545Hz,-36.000000,-30.000000,-33.000000\n"));
    EXPECT_EQ(data.logarithmicCSVString(), QString(",MIN,MAX,AVG\n"
                                                   "29Hz,-63.250000,-60.000000,-61.625000\n"
                                                   "813Hz,-12.000000,-10.000000,-11.000000\n"));
    EXPECT_EQ(foldedFrames({{-1}}).logarithmicCSVString(), QString(",MIN,MAX,AVG\n"));
}

TEST(DetailedRecordValuesData, LookupsAddOneHundredThirtyAtTheClosestBin)
{
    const DetailedRecordValuesData data = foldedFrames({{-100, -80, -60, -40}, {-110, -70, -60, -50}});
    EXPECT_EQ(data.getIndexForClosestFrequency(20), 0);
    EXPECT_EQ(data.getIndexForClosestFrequency(5536), 2);
    EXPECT_EQ(data.getIndexForClosestFrequency(50000), 3);
    EXPECT_FLOAT_EQ(data.getMaxForClosestFrequency(50000), 90);
    EXPECT_FLOAT_EQ(data.getMinForClosestFrequency(31), 50);
    EXPECT_FLOAT_EQ(data.getAvgForClosestFrequency(31), 55);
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

    const QImage image = data.getGraphImageWithSize(QSizeF(300, 200), 4);
    EXPECT_EQ(qAlpha(image.pixel(150, 100)), 0);
    EXPECT_EQ(image.pixelColor(150, 199).blue(), 255);
}

}  // namespace
