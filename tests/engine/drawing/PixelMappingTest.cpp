/*
 * Checks SpectrumPixelMapping on a 1000 by 240 drawable with a -130 to -10 dB range. The mapping
 * turns bin or band indices into x pixels and levels into y pixels, and maps x back to a frequency
 * or an index. Parameterized cases pin the x placement for each scale type. The other tests check
 * which bins are drawn, the level mapping, the scale factor, and the inverse look-ups with their
 * clamping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"

namespace {

constexpr int kMappingWidth = 1000;
constexpr int kMappingHeight = 240;
// The lower and upper level in dB: 120 dB over 240 pixels, so 2 pixels per dB.
constexpr AreaParams kArea{-130, -10};

SpectrumPixelMapping mapping(int scaleType)
{
    return SpectrumPixelMapping(kMappingWidth, kMappingHeight, scaleType, kArea);
}

struct PlacementCase {
    const char* name;
    int scaleType;
    size_t index;
    size_t count;
    bool isFirst;
    double expectedX;
};

class ValuePlacement : public testing::TestWithParam<PlacementCase> {};

TEST_P(ValuePlacement, PutsTheValueAtItsFrequencyOrBandCentre)
{
    const PlacementCase& c = GetParam();
    // The placements are closed-form values, so a tolerance of 1e-9 allows only rounding.
    EXPECT_NEAR(mapping(c.scaleType).xForIndex(c.index, c.count, c.isFirst), c.expectedX, 1e-9);
}

// Linear runs 30 to 22050 Hz over 22020 Hz, so bin 128 of 256 (11025 Hz) lands at (11025 - 30) *
// 1000 / 22020 ≈ 499.3. Logarithmic divides log10(f / 30) by log10(22050 / 30) = 2.866…, so 300 Hz
// gives 1000 / 2.866 ≈ 348.9. Band scales place band i at (i + 0.5) * width / count, so the first
// of 10 full-octave bands sits at 50.
INSTANTIATE_TEST_SUITE_P(
    ScaleTypes, ValuePlacement,
    testing::Values(
        PlacementCase{"LinearFirstDrawnBinAtTheLeftEdge", SpectrumAnalysis::Linear, 1, 256, true, 0.0},
        PlacementCase{"LinearNyquistAtTheRightEdge", SpectrumAnalysis::Linear, 256, 256, false, kMappingWidth},
        PlacementCase{"LinearHalfwayBin", SpectrumAnalysis::Linear, 128, 256, false, (11025.0 - 30) * kMappingWidth / 22020},
        PlacementCase{"LogarithmicFirstDrawnBinAtTheLeftEdge", SpectrumAnalysis::Logarithmic, 1, 256, true, 0.0},
        // 2 x 22050 / 147 = 300 Hz: one decade above 30 Hz.
        PlacementCase{"LogarithmicOneDecadeAbove30Hz", SpectrumAnalysis::Logarithmic, 2, 147, false,
                      kMappingWidth / 2.8662873390841943},
        PlacementCase{"LogarithmicNyquistAtTheRightEdge", SpectrumAnalysis::Logarithmic, 256, 256, false, kMappingWidth},
        PlacementCase{"LogarithmicBinZeroAtTheLeftEdge", SpectrumAnalysis::Logarithmic, 0, 256, false, 0.0},
        PlacementCase{"FullOctaveFirstBandCentre", SpectrumAnalysis::FullOctave, 0, 10, true, 50.0},
        PlacementCase{"ThirdOctaveLastBandCentre", SpectrumAnalysis::ThirdOctave, 29, 30, false, 29.5 * kMappingWidth / 30},
        PlacementCase{"SixthOctaveBandCentre", SpectrumAnalysis::SixthOctave, 6, 60, false, 6.5 * kMappingWidth / 60}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(PixelMapping, DrawsBinsFrom30HzUpAndEveryBand)
{
    // 22050 / 256 = 86.1 Hz per bin at N = 512; 22050 / 2048 = 10.8 Hz per bin at N = 4096.
    EXPECT_FALSE(mapping(SpectrumAnalysis::Linear).isDrawn(0, 256));
    // Bin 1 at 86.1 Hz is above 30 Hz and drawn, unlike bin 0. At 2048 bins, bin 2 (21.5 Hz) is
    // skipped and bin 3 (32.3 Hz) is drawn. Bands are always drawn.
    EXPECT_TRUE(mapping(SpectrumAnalysis::Linear).isDrawn(1, 256));
    EXPECT_FALSE(mapping(SpectrumAnalysis::Logarithmic).isDrawn(2, 2048));
    EXPECT_TRUE(mapping(SpectrumAnalysis::Logarithmic).isDrawn(3, 2048));
    EXPECT_TRUE(mapping(SpectrumAnalysis::ThirdOctave).isDrawn(0, 30));
}

TEST(PixelMapping, MapsTheLevelRangeOntoTheHeight)
{
    const SpectrumPixelMapping map = mapping(SpectrumAnalysis::Logarithmic);
    // y = (v + 130) * 240 / 120, so -70 dB gives 120 and -140 dB gives -20. Values outside the
    // range are not clamped.
    EXPECT_DOUBLE_EQ(map.yForValue(-130), 0);
    EXPECT_DOUBLE_EQ(map.yForValue(-70), kMappingHeight / 2.0);
    EXPECT_DOUBLE_EQ(map.yForValue(-10), kMappingHeight);
    EXPECT_DOUBLE_EQ(map.yForValue(-140), -20);  // below the range: below the drawable
}

TEST(PixelMapping, ScaleIsPixelsPerHzPerDecadeOrPerWidth)
{
    // Pixels per Hz for linear, per decade for logarithmic, and the plain width for the band
    // scales.
    EXPECT_DOUBLE_EQ(mapping(SpectrumAnalysis::Linear).getScale(), kMappingWidth / 22020.0);
    EXPECT_DOUBLE_EQ(mapping(SpectrumAnalysis::Logarithmic).getScale(), kMappingWidth / 2.8662873390841943);
    EXPECT_DOUBLE_EQ(mapping(SpectrumAnalysis::SixthOctave).getScale(), kMappingWidth);
}

TEST(PixelMapping, FrequencyUnderAPixelInvertsThePlacement)
{
    const SpectrumPixelMapping log = mapping(SpectrumAnalysis::Logarithmic);
    // Logarithmic x runs from 30 Hz at 0 up to 22050 Hz at the width.
    EXPECT_NEAR(log.getFreqForX(0, 256), 30, 1e-9);
    EXPECT_NEAR(log.getFreqForX(kMappingWidth, 256), 22050, 1e-6);
    // Round trip: placing bin 93 and reading the frequency back returns that bin's 93 * 22050 /
    // 2048 Hz.
    EXPECT_NEAR(log.getFreqForX(log.xForIndex(93, 2048, false), 2048), 93 * 22050.0 / 2048, 1e-6);
    EXPECT_NEAR(mapping(SpectrumAnalysis::Linear).getFreqForX(kMappingWidth, 256), 22050, 1e-9);
    // On band scales the result is a band position, x * count / width = 500 * 30 / 1000 = 15, not
    // a frequency in Hz.
    EXPECT_NEAR(mapping(SpectrumAnalysis::ThirdOctave).getFreqForX(kMappingWidth / 2.0, 30), 15, 1e-12);
}

TEST(PixelMapping, IndexUnderAPixelIsClampedToTheValues)
{
    const SpectrumPixelMapping linear = mapping(SpectrumAnalysis::Linear);
    // Indices clamp to 0 … count - 1, and a count of 0 gives 0.
    EXPECT_EQ(linear.getIndexForX(-500, 256), 0u);
    EXPECT_EQ(linear.getIndexForX(0, 256), 0u);  // 30 Hz lies in bin 0
    EXPECT_EQ(linear.getIndexForX(2 * kMappingWidth, 256), 255u);
    EXPECT_EQ(linear.getIndexForX(10, 0), 0u);
    const SpectrumPixelMapping octave = mapping(SpectrumAnalysis::FullOctave);
    // Full-octave bands are 100 pixels wide, so 199.9 is still band 1 and the right edge maps to
    // 9, not 10.
    EXPECT_EQ(octave.getIndexForX(50, 10), 0u);
    EXPECT_EQ(octave.getIndexForX(199.9, 10), 1u);
    EXPECT_EQ(octave.getIndexForX(kMappingWidth, 10), 9u);
}

}  // namespace
