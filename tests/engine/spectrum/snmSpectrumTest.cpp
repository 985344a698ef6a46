/*
 * Tests the process-wide snmSpectrum: the width and FFT size it takes from a DeviceProfile preset,
 * the quarter turn and frame from rotateRightWithFrame, and the static watch-session flag. Every
 * test goes through sharedInstance or static calls, so state can carry from one test to the next.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/device/DeviceProfile.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"

namespace {

struct ScreenCase {
    const char* device;
    int expectedWidth;
    // Also checked on the inner spectrum view, but only when not 0.
    int expectedFrameSize;  // the container's FFT size at creation; 0: left to the screens
};

class SharedSpectrumOnScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(SharedSpectrumOnScreen, TakesTheMainScreenWidthAndAShortFftOnlyOnTheSmallPhones)
{
    const ScreenCase& screen = GetParam();
    DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(screen.device)));
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    EXPECT_EQ(spectrum.width(), screen.expectedWidth);
    EXPECT_EQ(spectrum.mathParams().frameSize, screen.expectedFrameSize);
    if (screen.expectedFrameSize != 0)
        EXPECT_EQ(spectrum.spectrumView()->mathParams().frameSize, screen.expectedFrameSize);
}

// Only the two presets with a width of 320 expect a 512-sample FFT; the wider screens expect 0.
INSTANTIATE_TEST_SUITE_P(Presets, SharedSpectrumOnScreen,
                         testing::Values(ScreenCase{"iPhone 4S", 320, 512}, ScreenCase{"iPhone SE", 320, 512},
                                         ScreenCase{"iPhone 8", 375, 0}, ScreenCase{"iPhone 12 Pro Max", 428, 0},
                                         ScreenCase{"iPad Pro 11", 834, 0}));

TEST(SharedSpectrum, RotatingRightTurnsAQuarterAndGivesItAndItsPlotTheFrame)
{
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    EXPECT_EQ(spectrum.rotationRadians(), 0.0);
    const QRect frame(0, 0, 300, 500);
    spectrum.rotateRightWithFrame(frame);
    // A right turn is a rotation of −π/2 radians, and the same frame goes to both the container
    // and its view.
    EXPECT_DOUBLE_EQ(spectrum.rotationRadians(), -std::numbers::pi / 2);
    EXPECT_EQ(spectrum.geometry(), frame);
    EXPECT_EQ(spectrum.spectrumView()->geometry(), frame);
}

TEST(SharedSpectrum, WatchSessionFlagIsSetAndClearedForTheWholeProcess)
{
    // Cleared first, since the flag is process-wide and an earlier test may have set it.
    snmSpectrum::setupIsForeground();
    EXPECT_FALSE(snmSpectrum::isWatchSession());
    snmSpectrum::setupIsWatchSession();
    EXPECT_TRUE(snmSpectrum::isWatchSession());
    snmSpectrum::setupIsForeground();
    EXPECT_FALSE(snmSpectrum::isWatchSession());
}

}  // namespace
