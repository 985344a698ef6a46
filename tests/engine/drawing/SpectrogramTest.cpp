#include <gtest/gtest.h>

#include <QColor>

#include <cmath>
#include <vector>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "spectrumview/UISpectrumContainerView.h"
#include "engine/spectrum/drawing/SpectrogramColumns.h"
#include "engine/spectrum/drawing/SpectrogramPalette.h"

namespace {

SpectrogramPalette defaultPalette()
{
    return SpectrogramPalette::fromDictionaries(UISpectrumContainerView::defaultSonogramColors());
}

/// The colour a texel shows on screen: its bytes as RGBA (the word stored little-endian).
QColor shownColor(uint32_t texel)
{
    return QColor(int(texel & 0xFF), int(texel >> 8 & 0xFF), int(texel >> 16 & 0xFF), int(texel >> 24));
}

struct TexBufferCase {
    int height;
    int size;
};

class TexBufferSize : public testing::TestWithParam<TexBufferCase> {};

TEST_P(TexBufferSize, IsThePowerOfTwoAtOrAboveTheHeight)
{
    EXPECT_EQ(SpectrogramColumns::getTexBufferSizeForHeight(GetParam().height), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Heights, TexBufferSize,
                         testing::Values(TexBufferCase{0, 2}, TexBufferCase{1, 2}, TexBufferCase{2, 2},
                                         TexBufferCase{3, 4}, TexBufferCase{400, 512}, TexBufferCase{512, 512},
                                         TexBufferCase{1536, 2048}));

struct LevelCase {
    const char* name;
    float decibels;
    uint32_t texel;  // packed alpha, red, green, blue of the stored palette colours
    QColor shown;
};

class DefaultPaletteTexels : public testing::TestWithParam<LevelCase> {};

TEST_P(DefaultPaletteTexels, FollowTheSquareRootLevelAndSwapRedAndBlueOnScreen)
{
    const LevelCase& c = GetParam();
    const uint32_t texel = defaultPalette().texelForLevel(SpectrogramPalette::levelForValues(c.decibels, c.decibels, 0));
    EXPECT_EQ(texel, c.texel) << std::hex << texel;
    EXPECT_EQ(shownColor(texel), c.shown);
}

// -80 dB: level 0, the transparent first stop. -64 dB: sqrt(0.25) = 0.5, halfway between
// (0.7, 0, 0, 1) and (0, 0, 1, 1): red trunc(0.35 * 255) = 89, blue trunc(0.5 * 255) = 127.
// -48 dB: sqrt(0.5) = 0.7071, 0.1204 of the way from (0, 0, 1, 1) to (0, 1, 1, 1): green 30.
// -16 dB and above: level 1, the last stop (0, 1, 1, 1), yellow on screen.
INSTANTIATE_TEST_SUITE_P(
    Levels, DefaultPaletteTexels,
    testing::Values(LevelCase{"Minus80IsTransparent", -80, 0x00000000, QColor(0, 0, 0, 0)},
                    LevelCase{"BelowMinus80IsTransparent", -120, 0x00000000, QColor(0, 0, 0, 0)},
                    LevelCase{"Minus64IsPurple", -64, 0xFF59007F, QColor(127, 0, 89)},
                    LevelCase{"Minus48IsRed", -48, 0xFF001EFF, QColor(255, 30, 0)},
                    LevelCase{"Minus16IsYellow", -16, 0xFF00FFFF, QColor(255, 255, 0)},
                    LevelCase{"AboveMinus16StaysYellow", 0, 0xFF00FFFF, QColor(255, 255, 0)}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(SpectrogramPalette, StopsShowWithRedAndBlueSwapped)
{
    const SpectrogramPalette palette = defaultPalette();
    EXPECT_EQ(shownColor(palette.texelForLevel(0.333)), QColor(0, 0, 178));  // (0.7, 0, 0): dark blue
    EXPECT_EQ(shownColor(palette.texelForLevel(0.667)), QColor(255, 0, 0));  // (0, 0, 1): red
}

TEST(SpectrogramPalette, LevelsBetweenBinsInterpolateBeforeTheSquareRoot)
{
    EXPECT_DOUBLE_EQ(SpectrogramPalette::levelForValues(-80, -16, 0.25), 0.5);
    EXPECT_DOUBLE_EQ(SpectrogramPalette::levelForValues(-16, -80, 0.25), std::sqrt(0.75));
}

TEST(SpectrogramPalette, LevelOutsideEverySegmentIsOpaqueBlack)
{
    const SpectrogramPalette gap(std::vector<SpectrogramPalette::Stop>{{0.2, Qt::white}, {0.8, Qt::white}});
    EXPECT_EQ(gap.texelForLevel(0.1), 0xFF000000u);
    EXPECT_EQ(gap.texelForLevel(0.5), 0xFFFFFFFFu);
    const SpectrogramPalette single(std::vector<SpectrogramPalette::Stop>{{0, Qt::white}});
    EXPECT_EQ(single.texelForLevel(0), 0xFF000000u);
    EXPECT_EQ(SpectrogramPalette().clearTexel(), 0xFF000000u);
}

TEST(SpectrogramPalette, MalformedStopsAreLeftOut)
{
    const QVariantList stops{QVariantMap{{"level", 0}, {"color", QColor(Qt::black)}},
                             QVariantMap{{"level", "high"}, {"color", QColor(Qt::red)}},
                             QVariantMap{{"level", 0.5}},
                             QVariantMap{{"level", 1.0}, {"color", QColor(Qt::white)}}};
    const SpectrogramPalette palette = SpectrogramPalette::fromDictionaries(stops);
    ASSERT_EQ(palette.stops().size(), 2u);
    EXPECT_EQ(palette.stops()[1].level, 1.0);
}

// ---- columns ----

class SpectrogramColumnsTest : public testing::Test {
protected:
    /// A flat spectrum of `count` bins at `decibels`.
    static std::vector<float> flat(float decibels, size_t count = 256) { return std::vector<float>(count, decibels); }

    SpectrogramPalette palette_ = defaultPalette();
    SpectrogramColumns columns_;
};

TEST_F(SpectrogramColumnsTest, EmptyColumnsShowTheFirstStopBelowTheHeightAndNothingAbove)
{
    const SpectrogramPalette opaque(std::vector<SpectrogramPalette::Stop>{{0, QColor(10, 20, 30)}, {1, Qt::white}});
    ASSERT_TRUE(columns_.setUp(7, 1536, opaque));
    EXPECT_EQ(columns_.columnCount(), 3);  // ceil(7 / 3)
    EXPECT_EQ(columns_.texBufferSize(), 2048);
    for (int age = 0; age < 3; ++age) {
        EXPECT_EQ(columns_.texel(age, 0), SpectrogramPalette::packTexel(10, 20, 30, 255));
        EXPECT_EQ(columns_.texel(age, 1535), SpectrogramPalette::packTexel(10, 20, 30, 255));
        EXPECT_EQ(columns_.texel(age, 1536), 0u);
        EXPECT_EQ(columns_.texel(age, 2047), 0u);
    }
}

TEST_F(SpectrogramColumnsTest, NewestColumnReusesTheOldestOne)
{
    ASSERT_TRUE(columns_.setUp(12, 8, palette_));  // 4 columns
    const float levels[] = {-70, -60, -50, -40, -30};
    for (float level : levels)
        columns_.renderColumn(flat(level).data(), 256, SpectrumAnalysis::Linear, palette_);
    // Five columns went into four: the first (-70 dB) was overwritten by the fifth.
    for (int age = 0; age < 4; ++age) {
        const float level = levels[4 - age];
        EXPECT_EQ(columns_.texel(age, 3), palette_.texelForLevel(SpectrogramPalette::levelForValues(level, level, 0)))
            << "age " << age;
    }
}

TEST_F(SpectrogramColumnsTest, LinearRowsSpreadTheBinsFromBottomToTop)
{
    std::vector<float> ramp(5);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = -80.0f + 16.0f * float(i);  // level^2 = 0, 0.25, 0.5, 0.75, 1
    ASSERT_TRUE(columns_.setUp(3, 9, palette_));
    columns_.renderColumn(ramp.data(), ramp.size(), SpectrumAnalysis::Linear, palette_);
    // Row r reads bin position 4 r / 8: even rows hit bins, odd rows lie halfway.
    for (int row = 0; row < 9; ++row) {
        const double position = 4.0 * row / 8;
        const double level = std::sqrt(0.25 * position);
        EXPECT_EQ(columns_.texel(0, row), palette_.texelForLevel(level)) << "row " << row;
    }
}

TEST_F(SpectrogramColumnsTest, LogarithmicRowsRunFrom30HzAtTheBottom)
{
    // 2048 bins of 10.77 Hz: loud from 1 kHz (bin 93) up, silent below.
    std::vector<float> bins(2048, -120.0f);
    std::fill(bins.begin() + 93, bins.end(), 0.0f);
    const int height = 400;
    ASSERT_TRUE(columns_.setUp(30, height, palette_));
    columns_.renderColumn(bins.data(), bins.size(), SpectrumAnalysis::Logarithmic, palette_);

    // 1 kHz lies log10(1000 / 30) / log10(22050 / 30) of the way up.
    const double edgeRow = height * std::log10(93 * 22050.0 / 2048 / 30) / 2.8662873390841943;
    const uint32_t silent = palette_.texelForLevel(0);
    const uint32_t loud = palette_.texelForLevel(1);
    EXPECT_EQ(columns_.texel(0, 0), silent);
    EXPECT_EQ(columns_.texel(0, int(edgeRow) - 1), silent);
    EXPECT_EQ(columns_.texel(0, int(edgeRow) + 1), loud);
    EXPECT_EQ(columns_.texel(0, height - 1), loud);
}

struct OneBinCase {
    const char* name;
    int scaleType;
    size_t bins;  // C = N / 2
    int height;
    double frequency;  // where the moved bin starts
};

class OneStrongBin : public SpectrogramColumnsTest, public testing::WithParamInterface<OneBinCase> {
protected:
    /// The fractional row at which bin position c stands (inverse of the row-to-bin mapping).
    static double rowOf(double c, const OneBinCase& p)
    {
        if (p.scaleType == SpectrumAnalysis::Logarithmic)
            return p.height * std::log10(c * (22050.0 / double(p.bins)) / 30.0) / 2.8662873390841943;
        return c * (p.height - 1) / double(p.bins - 1);
    }
};

TEST_P(OneStrongBin, ShowsInTheRowThatCoversItWhereverItLiesInTheRow)
{
    // At N = 16384 a row covers dozens of bins. One loud bin (-16 dB, the palette's top) on a
    // silent spectrum must show at full strength in the row nearest to it, for every position
    // of the bin across a few rows, and in no other row.
    const OneBinCase& p = GetParam();
    ASSERT_TRUE(columns_.setUp(3, p.height, palette_));
    const uint32_t loud = palette_.texelForLevel(1.0);
    const uint32_t silent = palette_.texelForLevel(0.0);
    const size_t start = size_t(p.frequency / (22050.0 / double(p.bins)));
    size_t checked = 0;
    for (size_t bin = start; bin < start + 120; ++bin) {
        const double row = rowOf(double(bin), p);
        if (std::abs(row - std::floor(row) - 0.5) < 1e-6)
            continue;  // on the edge between two rows
        std::vector<float> bins(p.bins, -120.0f);
        bins[bin] = -16.0f;
        columns_.renderColumn(bins.data(), bins.size(), p.scaleType, palette_);
        const int nearest = int(std::lround(row));
        ASSERT_EQ(columns_.texel(0, nearest), loud) << "bin " << bin << " at row " << row;
        int shown = 0;
        for (int r = 0; r < p.height; ++r)
            shown += columns_.texel(0, r) != silent;
        ASSERT_EQ(shown, 1) << "bin " << bin << " at row " << row;
        ++checked;
    }
    EXPECT_GT(checked, 100u);
}

INSTANTIATE_TEST_SUITE_P(
    LargeFftSizes, OneStrongBin,
    testing::Values(OneBinCase{"Linear16384", SpectrumAnalysis::Linear, 8192, 400, 4000.0},
                    OneBinCase{"Logarithmic16384", SpectrumAnalysis::Logarithmic, 8192, 400, 4000.0},
                    OneBinCase{"Logarithmic16384High", SpectrumAnalysis::Logarithmic, 8192, 300, 15000.0},
                    OneBinCase{"Linear4096", SpectrumAnalysis::Linear, 2048, 300, 10000.0}),
    [](const testing::TestParamInfo<OneBinCase>& info) { return std::string(info.param.name); });

TEST_F(SpectrogramColumnsTest, RowsNarrowerThanABinStillInterpolate)
{
    // At N = 512 (256 bins) on 400 rows, a row covers less than a bin: between two bins the
    // level is interpolated, so a loud bin fades over the rows around it.
    std::vector<float> bins(256, -80.0f);
    bins[100] = -16.0f;
    ASSERT_TRUE(columns_.setUp(3, 400, palette_));
    columns_.renderColumn(bins.data(), bins.size(), SpectrumAnalysis::Linear, palette_);
    for (int row = 150; row < 165; ++row) {
        const double position = 255.0 * row / 399;
        const double t = position - std::floor(position);
        const int j = int(std::floor(position));
        const double level = SpectrogramPalette::levelForValues(bins[size_t(j)], bins[size_t(j) + 1], t);
        EXPECT_EQ(columns_.texel(0, row), palette_.texelForLevel(level)) << "row " << row;
    }
}

TEST_F(SpectrogramColumnsTest, ClearingRefillsEveryColumn)
{
    ASSERT_TRUE(columns_.setUp(9, 16, palette_));
    columns_.renderColumn(flat(-16).data(), 256, SpectrumAnalysis::Linear, palette_);
    ASSERT_NE(columns_.texel(0, 5), palette_.clearTexel());
    columns_.clearTextures(palette_);
    for (int age = 0; age < columns_.columnCount(); ++age)
        EXPECT_EQ(columns_.texel(age, 5), palette_.clearTexel());
}

TEST_F(SpectrogramColumnsTest, OversizedDrawableGetsNoColumns)
{
    EXPECT_FALSE(columns_.setUp(100000, 100000, palette_));
    EXPECT_FALSE(columns_.isSetUp());
    EXPECT_EQ(columns_.columnCount(), 0);
    EXPECT_TRUE(columns_.image().isNull());
}

TEST_F(SpectrogramColumnsTest, DrawableWithoutAreaHasNoColumnsAndIgnoresData)
{
    ASSERT_TRUE(columns_.setUp(0, 300, palette_));
    EXPECT_TRUE(columns_.isSetUp());
    EXPECT_EQ(columns_.columnCount(), 0);
    columns_.renderColumn(flat(-20).data(), 256, SpectrumAnalysis::Linear, palette_);
    EXPECT_EQ(columns_.texel(0, 0), 0u);
    columns_.freeSpectrumObjects();
    EXPECT_FALSE(columns_.isSetUp());
}

}  // namespace
