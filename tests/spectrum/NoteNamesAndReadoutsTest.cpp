#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "spectrum/AnalyserReadouts.h"
#include "spectrum/NoteNames.h"
#include "support/TestSupport.h"

namespace {

struct NoteCase {
    float frequency;
    const char* note;
};

class NoteNameOfFrequency : public testing::TestWithParam<NoteCase> {};

TEST_P(NoteNameOfFrequency, IsTheNearestNote)
{
    EXPECT_EQ(NoteNames::frequencyToNote(GetParam().frequency), QString::fromLatin1(GetParam().note)) << GetParam().frequency;
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, NoteNameOfFrequency,
    testing::Values(NoteCase{440, "A4"}, NoteCase{466.16f, "A#4"}, NoteCase{261.63f, "C4"}, NoteCase{27.5f, "A0"},
                    NoteCase{1000, "B5"}, NoteCase{8000, "B8"}, NoteCase{100, "G2"}, NoteCase{16.35f, "C0"},
                    // Beyond the table (below C0, above B9) and no frequency at all: no note.
                    NoteCase{10, ""}, NoteCase{20000, ""}, NoteCase{0, ""}, NoteCase{-440, ""},
                    NoteCase{std::numeric_limits<float>::quiet_NaN(), ""}, NoteCase{std::numeric_limits<float>::infinity(), ""}));

TEST(NoteNames, RoundToTheNearerNoteAtHalfASemitone)
{
    // 452.89 Hz is 50 cents above A4, 427.47 Hz 50 cents below: above A4 a note moves up only
    // beyond 50 cents, below it a note moves down from 50 cents on.
    EXPECT_EQ(NoteNames::frequencyToNote(440.0f * std::pow(2.0f, 49.0f / 1200.0f)), "A4");
    EXPECT_EQ(NoteNames::frequencyToNote(440.0f * std::pow(2.0f, 52.0f / 1200.0f)), "A#4");
    EXPECT_EQ(NoteNames::frequencyToNote(440.0f * std::pow(2.0f, -48.0f / 1200.0f)), "A4");
    EXPECT_EQ(NoteNames::frequencyToNote(440.0f * std::pow(2.0f, -51.0f / 1200.0f)), "G#4");
    EXPECT_EQ(NoteNames::noteAtIndex(57), "A4");
    EXPECT_EQ(NoteNames::noteAtIndex(119), "B9");
    EXPECT_EQ(NoteNames::noteAtIndex(120), "");
    EXPECT_EQ(NoteNames::noteAtIndex(-1), "");
}

struct ReadoutCase {
    const char* weighting;
    float level;
    int power;
    const char* text;
};

class WeightedReadout : public testing::TestWithParam<ReadoutCase> {};

TEST_P(WeightedReadout, FollowsTheWeightingsFormula)
{
    const ReadoutCase c = GetParam();
    const std::optional<QString> text = AnalyserReadouts::weightedReadout(c.weighting, c.level, c.power, 0);
    if (*c.text == '\0')
        EXPECT_FALSE(text.has_value()) << qPrintable(text.value_or(QString()));
    else
        EXPECT_EQ(text.value_or(QStringLiteral("(none)")), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, WeightedReadout,
    testing::Values(ReadoutCase{"dB-A", -60, -40, "62 dB-A"}, ReadoutCase{"dB-B", -60, -40, "60 dB-B"},
                    ReadoutCase{"dB-C", -60, -40, "66 dB-C"},
                    // Flat Z reads as the main screen's Z reading: i + 107.
                    ReadoutCase{"dB-Z", -60, -40, "47 dB-Z"},
                    // Truncation toward zero in every term: -108.9 is -108, (p - i + 53) = -3 gives 0.
                    ReadoutCase{"dB-A", -108.9f, -164, "2 dB-A"},
                    ReadoutCase{"NR", -60, 0, ""}, ReadoutCase{"dB-A", std::numeric_limits<float>::quiet_NaN(), 0, ""}));

// A level that carries a profile's main gain of +20 dB reads exactly 20 dB more than the level
// without it, in every weighting, although the formulas' slopes are not 1 (they would give 19).
TEST(WeightedReadoutWithMainGain, MovesByExactlyTheGain)
{
    for (const char* weighting : {"dB-A", "dB-B", "dB-C", "dB-Z"}) {
        const int plain = AnalyserReadouts::weightedReadout(weighting, -60.0f, -40, 0)->section(' ', 0, 0).toInt();
        const int gained = AnalyserReadouts::weightedReadout(weighting, -40.0f, -40, 20)->section(' ', 0, 0).toInt();
        EXPECT_EQ(gained - plain, 20) << weighting;
    }
}

TEST(RatingReadout, RatesTenBandsAndFallsBackForShortLists)
{
    const QList<float> quiet(10, 20.0f);
    EXPECT_TRUE(AnalyserReadouts::ratingReadout("NR", quiet)->endsWith(" NR"));
    EXPECT_TRUE(AnalyserReadouts::ratingReadout("NC", quiet)->endsWith(" NC"));
    // Fewer than ten levels are never read past their end: the calculators' fallbacks answer.
    EXPECT_EQ(AnalyserReadouts::ratingReadout("NR", {30, 40}), "120 NR");
    EXPECT_EQ(AnalyserReadouts::ratingReadout("NC", {}), "70 NC");
    EXPECT_FALSE(AnalyserReadouts::ratingReadout("dB-A", quiet).has_value());
}

}  // namespace
