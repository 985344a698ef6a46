/*
 * Checks the band tables that group spectrum bins into octave fractions: the shipped tables loaded
 * by name, the parser run on hand-written text, and the log output for bad lines and for a missing
 * table. Each band carries low, centre and high frequencies. A table is expected to ascend, with
 * every band starting where the previous one ends.
 */
#include <gtest/gtest.h>

#include "DspTestSignals.h"
#include "support/LogCapture.h"
#include "engine/spectrum/Octave.h"

using TestSupport::LogCapture;

namespace {

// Name is the resource suffix passed to the loader and also becomes the instantiated test's name.
struct TableCase {
    const char* name;
    int bands;
    float firstCentre;
    float lastCentre;
};

const TableCase kTables[] = {
    {"1", 10, 31.5f, 16000.0f},
    {"1_3", 30, 25.0f, 20000.0f},
    {"1_6", 60, 23.7f, 21100.0f},
};

class BandTables : public testing::TestWithParam<TableCase> {};

TEST_P(BandTables, HoldContiguousAscendingBandsAroundTheirCentres)
{
    const TableCase& c = GetParam();
    const QList<Octave> bands = Octave::parseOctavesResources(QString::fromLatin1(c.name));
    ASSERT_EQ(bands.size(), c.bands);
    EXPECT_FLOAT_EQ(bands.first().midFreq, c.firstCentre);
    EXPECT_FLOAT_EQ(bands.last().midFreq, c.lastCentre);
    // Low below centre below high in each band, plus each low edge equal to the previous high
    // edge, together mean the bands tile the range without gaps or overlaps.
    for (qsizetype i = 0; i < bands.size(); ++i) {
        EXPECT_LT(bands[i].lowFreq, bands[i].midFreq) << "band " << i;
        EXPECT_LT(bands[i].midFreq, bands[i].highFreq) << "band " << i;
        if (i > 0)
            EXPECT_FLOAT_EQ(bands[i].lowFreq, bands[i - 1].highFreq) << "band " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, BandTables, testing::ValuesIn(kTables),
                         [](const auto& info) { return "Table_" + std::string(info.param.name); });

TEST(BandTables, FullOctaveTableHoldsTheNominalCentresNoiseRatingsUse)
{
    const QList<Octave> bands = Octave::parseOctavesResources(QStringLiteral("1"));
    const float centres[] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    ASSERT_EQ(bands.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(bands[i].midFreq, centres[i]);
    EXPECT_NEAR(bands[5].lowFreq, 707.946f, 0.001f);  // 1000 Hz / 10^0.15
    // The upper edge is the centre times 10^0.15, so the two edges sit the same factor either side
    // of 1 kHz.
    EXPECT_NEAR(bands[5].highFreq, 1412.538f, 0.001f);
}

TEST(BandTables, MalformedLinesAreLoggedAndSkippedWhileTheRestLoads)
{
    const QByteArray text = "10 20 30\n"
                            "40 50\n"          // two fields
                            "60 x 80\n"        // not a number
                            "nan 100 120\n"    // not finite
                            "\n"               // blank: ignored silently
                            "130 140 150";
    LogCapture log;
    const QList<Octave> bands = Octave::parseOctaves(text, QStringLiteral("test"));
    ASSERT_EQ(bands.size(), 2);
    EXPECT_FLOAT_EQ(bands[0].midFreq, 20.0f);
    EXPECT_FLOAT_EQ(bands[1].midFreq, 140.0f);
    EXPECT_TRUE(log.contains(QStringLiteral("line 2")));
    EXPECT_TRUE(log.contains(QStringLiteral("line 3")));
    EXPECT_TRUE(log.contains(QStringLiteral("line 4")));
    EXPECT_EQ(log.messages().size(), 3);
}

TEST(BandTables, MissingTableIsLoggedAndEmpty)
{
    LogCapture log;
    // No table ships under 1_12, so the loader returns an empty list and logs a message containing
    // "missing".
    EXPECT_TRUE(Octave::parseOctavesResources(QStringLiteral("1_12")).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("missing")));
}

}  // namespace
