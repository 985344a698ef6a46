/*
 * Checks the option lists behind the spectrum popups: which FFT and octave sizes each screen size
 * offers, how a row's title colour marks the stored choice, what rows past the end return, and the
 * title font size for each device preset. The lists are built directly and read through
 * itemsArrayForBounds, setupCell and their item, title and type accessors. Stored choices come
 * from UserDefaults and the device from DeviceProfile.
 */
#include <gtest/gtest.h>

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/OptionListFont.h"
#include "spectrum/SpectrumOptionPopupDataManagers.h"
#include "shell/SpectrumSizePopupDataManagers.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PopupTableViewCell.h"

namespace {

// The bounds are a width and height, with the FFT and octave lists expected for that size.
struct SizeCase {
    QSizeF bounds;
    QList<int> fft;
    QList<int> octave;
};

class SizeListTest : public ::testing::TestWithParam<SizeCase> {};

// Orientation changes the result: 568×320 offers sizes from 256 up to 2048, while 320×568 offers
// FFT sizes up to 8192. The two managers can also differ, as in 667×375, which gives six FFT sizes
// from 512 but octave sizes only from 2048.
TEST_P(SizeListTest, SizesFollowTheScreenAsHeld)
{
    EXPECT_EQ(SpectrumFFTPopupDataManager().itemsArrayForBounds(GetParam().bounds), GetParam().fft);
    EXPECT_EQ(SpectrumOctaveFFTPopupDataManager().itemsArrayForBounds(GetParam().bounds), GetParam().octave);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SizeListTest,
    ::testing::Values(SizeCase{{568, 320}, {256, 512, 1024, 2048}, {256, 512, 1024, 2048}},
                      SizeCase{{320, 568}, {512, 1024, 2048, 4096, 8192}, {512, 1024, 2048, 4096}},
                      SizeCase{{667, 375}, {512, 1024, 2048, 4096, 8192, 16384}, {2048, 4096, 8192, 16384}},
                      SizeCase{{375, 667}, {256, 512, 1024, 2048}, {256, 512, 1024, 2048}}));

TEST(OptionListTest, StoredSizeOutsideTheListMarksNoRow)
{
    // Changes the process-wide current device, which the list reads for its sizes. With this
    // device, a stored 4096 is not among the four rows.
    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone SE")).turnedToLandscape(true));
    UserDefaults::standard().setInteger(4096, QStringLiteral("FFT_FFT_SIZE"));
    SpectrumFFTPopupDataManager list;
    ASSERT_EQ(list.itemsCount(), 4);
    for (int row = 0; row < list.itemsCount(); ++row) {
        PopupTableViewCell cell;
        list.setupCell(&cell, IndexPath{0, row});
        // Each row's first text run keeps the weightingModeMain colour, so no row is marked. The
        // stored choice in the next test is shown in defaultText instead.
        EXPECT_EQ(*cell.lblTitle()->attributedText().runs().first().attributes.color, ColorPalette::weightingModeMain());
    }
    EXPECT_FALSE(list.itemAtIndex(4).isValid());
    EXPECT_TRUE(list.titleAtIndex(4).isEmpty());
}

TEST(OptionListTest, PickedWindowIsMarkedNextTime)
{
    SpectrumWindowsPopupDataManager list;
    EXPECT_EQ(list.itemAtIndex(3).toString(), QStringLiteral("Cosine"));
    // The choice is stored under the list's own valueKey, which is the key setupCell compares rows
    // against.
    UserDefaults::standard().setString(list.itemAtIndex(3).toString(), list.valueKey());
    PopupTableViewCell cell;
    list.setupCell(&cell, IndexPath{0, 3});
    EXPECT_EQ(*cell.lblTitle()->attributedText().runs().first().attributes.color, ColorPalette::defaultText());
}

// Row 2 is stored as "MaxMin" but titled "Max + Min". Row 9 is past the end and gives an invalid
// item and an empty title rather than failing.
TEST(OptionListTest, PeaksOfTheFftModeShowMaxPlusMin)
{
    SpectrumSpectrographPeaksModePopupDataManager list;
    EXPECT_EQ(list.itemAtIndex(2).toString(), QStringLiteral("MaxMin"));
    EXPECT_EQ(list.titleAtIndex(2), QStringLiteral("Max + Min"));
    EXPECT_FALSE(list.itemAtIndex(9).isValid());
    EXPECT_EQ(list.titleAtIndex(9), QString());
}

// Row 1's type identifier is "fft" while its title is "FFT Plot". Row 3 gives an empty type.
TEST(OptionListTest, GraphTypeListNamesFftPlotUnlocalised)
{
    SpectrumGraphTypePopupDataManager list;
    EXPECT_EQ(list.typeAtIndex(1), QStringLiteral("fft"));
    EXPECT_EQ(list.titleAtIndex(1), QStringLiteral("FFT Plot"));
    EXPECT_EQ(list.typeAtIndex(3), QString());
}

struct FontCase {
    const char* preset;
    bool landscape;
    double size;
};

class OptionListFontTest : public ::testing::TestWithParam<FontCase> {};

// Point size depends on both the preset and its orientation: an iPhone 8 gets 16 in portrait and
// 14 in landscape.
TEST_P(OptionListFontTest, TitleSizeFollowsTheDevice)
{
    const DeviceProfile device = DeviceProfile::preset(QString::fromLatin1(GetParam().preset)).turnedToLandscape(GetParam().landscape);
    EXPECT_DOUBLE_EQ(OptionListFont::pointSize(device), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Devices, OptionListFontTest,
                         ::testing::Values(FontCase{"iPhone 8", false, 16}, FontCase{"iPhone 8", true, 14},
                                           FontCase{"iPhone 8 Plus", false, 17}, FontCase{"iPhone 12", false, 17},
                                           FontCase{"iPhone SE", false, 14}, FontCase{"iPad Pro 11", false, 18}));

}  // namespace
