// The analyser's marker from the keyboard: Tab reaches the plot, Left and Right move the marker
// as a drag does, and it never leaves the plot.
#include <gtest/gtest.h>

#include "keyboard/KeyboardTestSupport.h"
#include "spectrum/AnalyserFixture.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"

namespace {

using namespace KeyboardTest;

using AnalyserMarkerKeys = AnalyserFixture;

TEST_F(AnalyserMarkerKeys, LeftAndRightMoveTheMarkerAlongThePlotAndStopAtItsEnd)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    snmSpectrum& plot = snmSpectrum::sharedInstance();
    // Read again through this reference after each key, so every check sees the marker's current
    // x.
    const SpectrumPlotGeometry& marker = plot.spectrumView()->plotGeometry();
    ASSERT_TRUE(tabTo(*window, &plot)) << "Tab reaches the plot";
    EXPECT_TRUE(KeyboardActivation::isFocusRingShown(&plot));

    pressOnFocus(window.get(), Qt::Key_Right);
    const float first = marker.getCurrentX();
    // The view's width in device pixels, the scale the marker's x is compared on; e.g. 390 wide at
    // ratio 2 gives 780, so the first key must put x between 195 and 585.
    const float plotWidth = float(plot.spectrumView()->width() * plot.spectrumView()->devicePixelRatioF());
    EXPECT_GT(first, 0.25f * plotWidth) << "the first key puts the marker inside the plot";
    EXPECT_LT(first, 0.75f * plotWidth);
    pressOnFocus(window.get(), Qt::Key_Right);
    EXPECT_GT(marker.getCurrentX(), first) << "Right moves it on";
    pressOnFocus(window.get(), Qt::Key_Left);
    // Two Lefts after two Rights end one step left of where the first Right put the marker, hence
    // strictly below first.
    pressOnFocus(window.get(), Qt::Key_Left);
    EXPECT_LT(marker.getCurrentX(), first) << "Left moves it back";

    // Many presses toward the end; afterwards the marker must still be inside the plot and the
    // focus still on it.
    for (int step = 0; step < 500; ++step)
        pressOnFocus(window.get(), Qt::Key_Right);
    EXPECT_LT(marker.getCurrentX(), plotWidth) << "the marker stays on the plot";
    EXPECT_EQ(QApplication::focusWidget(), &plot) << "the arrows do not move the focus away";
}

}  // namespace
