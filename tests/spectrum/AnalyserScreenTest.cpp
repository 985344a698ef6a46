/*
 * Tests the analyser screen that AnalyserFixture builds and activates, working through the shared
 * snmSpectrum instance, the stored UserDefaults and the screen's buttons and labels. The fixture's
 * pick helper selects a row by title in an option button's list. Its restart helper builds the
 * screen again from what is stored, and its stored helper reads back a stored string. The tests
 * cover the weighted readouts, the per-mode options surviving a restart, the NC/NR overlay, the
 * marker and peak readouts, the maximise animation, the start/stop notifications and the
 * right-hand menu.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "content/HelpVC.h"
#include "spectrum/AnalyserFixture.h"
#include "spectrum/AnalyserScreenView.h"
#include "spectrum/RightMenuVC.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "support/LogCapture.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIButtonWithTwoLabels.h"
#include "ui/UILabelWithMargin.h"

namespace {

using AnalyserScreen = AnalyserFixture;

// Every call returns the one process-wide spectrum, so a change made through it stays visible for
// the rest of the test.
snmSpectrum& spectrum()
{
    return snmSpectrum::sharedInstance();
}

TEST_F(AnalyserScreen, TakesTheSpectrumAndItsLevelsWhenActivated)
{
    // The fixture has already activated the analyser, so the spectrum should already report to it,
    // sit inside viewForSpectrum and be running.
    EXPECT_EQ(spectrum().delegate(), analyser);
    EXPECT_EQ(spectrum().parentWidget(), analyser->scene()->viewForSpectrum);
    EXPECT_TRUE(spectrum().isStarted());
    // A second activate must reuse the spectrum rather than add another; the check counts the
    // snmSpectrum children of viewForSpectrum.
    analyser->activate();
    EXPECT_EQ(analyser->scene()->viewForSpectrum->findChildren<snmSpectrum*>().size(), 1) << "a second turn keeps one spectrum";
}

TEST_F(AnalyserScreen, ReadsOutTheSelectedWeightingOnly)
{
    // setString takes the value first and the key second, so this stores "NC" under "weighting".
    UserDefaults::standard().setString(QStringLiteral("NC"), QStringLiteral("weighting"));
    analyser->lblFloatingRight()->setText(QStringLiteral("before"));
    // While NC is selected, a dB-A level must leave the label alone, so the marker text "before"
    // survives.
    analyser->dbaValue(-60);
    EXPECT_EQ(analyser->lblFloatingRight()->text(), "before");
    // Ten band levels of 20 are rated as NC, and the result replaces the label with a value ending
    // in " NC".
    analyser->fftValues(QList<float>(10, 20.0f));
    EXPECT_TRUE(analyser->lblFloatingRight()->text().endsWith(" NC"));
    // Once dB-A is selected, the same -60 dB-A reading does write the label.
    analyser->setWeighting(QStringLiteral("dB-A"));
    analyser->dbaValue(-60);
    EXPECT_EQ(analyser->lblFloatingRight()->text(), "68 dB-A");  // no record running: p = 0
    // A dB-Z level is ignored while dB-A is the selected weighting, so the dB-A text stays.
    analyser->dbzValue(-60);
    EXPECT_EQ(analyser->lblFloatingRight()->text(), "68 dB-A") << "dB-Z is not selected";
}

// One row of the option table. It pairs a pick in one mode with the stored key/value it must write
// and the text its button's title must end with.
struct PickCase {
    const char* mode;        // the mode the pick is made in
    int button;              // 0 graph, 1 octaves, 2 FFT size, 3 hold
    const char* rowTitle;    // the row picked
    const char* key;         // where the pick is stored
    const char* storedValue; // what is stored
    const char* buttonValue; // the button's value line afterwards
};

class OptionPick : public AnalyserFixture, public testing::WithParamInterface<PickCase> {
protected:
    // Maps PickCase::button onto the four option buttons. Values outside 0..3 index past the
    // array, so the table must stay in that range.
    UIButtonWithTwoLabels* button(int index) const
    {
        UIButtonWithTwoLabels* buttons[] = {analyser->btnGraph(), analyser->btnOctaves(), analyser->btnFFT(), analyser->btnHold()};
        return buttons[index];
    }
    // Any mode string other than "octave" or "sonogram" falls through to FFT mode.
    void enterMode(const QString& mode)
    {
        if (mode == QLatin1String("octave"))
            analyser->switchToOctaveMode();
        else if (mode == QLatin1String("sonogram"))
            analyser->switchToSpectrographMode();
        else
            analyser->switchToFFTMode();
    }
    /// What the container shows of the option the case picks.
    QString containerState() const
    {
        // Captures every option the container applies in one string, whichever option the case
        // picks, so a single comparison after the restart catches a change to any of them.
        const MathParams params = spectrum().mathParams();
        UISpectrumView* plot = spectrum().spectrumView();
        return QStringLiteral("window %1 size %2 scale %3 graph %4 max %5 min %6 fill %7 spline %8")
            .arg(params.window)
            .arg(params.frameSize)
            .arg(spectrum().scaleType())
            .arg(spectrum().graphType())
            .arg(plot->isHoldMaximum())
            .arg(plot->isHoldMinimum())
            .arg(plot->isNeedFill())
            .arg(plot->isNeedSpline());
    }
};

TEST_P(OptionPick, StoresTheValueDrivesTheSpectrumAndComesBackAfterARestart)
{
    const PickCase c = GetParam();
    enterMode(QString::fromLatin1(c.mode));
    // Asserted so that a missing row stops the case before the stored value and the title are
    // checked.
    ASSERT_TRUE(pick(button(c.button), QString::fromLatin1(c.rowTitle))) << c.rowTitle;
    // The stored spelling can differ from the row title: "Max + Min" is stored as "MaxMin", "1/6"
    // as "octave6" and "B&W" as "bw".
    EXPECT_EQ(UserDefaults::standard().objectForKey(QString::fromLatin1(c.key)).toString(), QString::fromLatin1(c.storedValue));
    // endsWith is used because the title carries a label line before the value line.
    EXPECT_TRUE(button(c.button)->title().endsWith(QString::fromLatin1(c.buttonValue))) << qPrintable(button(c.button)->title());
    const QString picked = containerState();

    // After the restart the stored mode must equal the case's mode string, so the table's mode
    // names double as stored CURRENT_TYPE values.
    restart();
    EXPECT_EQ(stored("CURRENT_TYPE"), QString::fromLatin1(c.mode));
    EXPECT_EQ(containerState(), picked) << "the restored mode applies the stored option";
    EXPECT_TRUE(button(c.button)->title().endsWith(QString::fromLatin1(c.buttonValue))) << qPrintable(button(c.button)->title());
}

// The sonogram cases reuse FFT_WINDOW for button 0, sharing the key with FFT mode. In that mode,
// button 3 stores SPECTROGRAM_PALETTE instead of a hold setting.
INSTANTIATE_TEST_SUITE_P(
    Lists, OptionPick,
    testing::Values(PickCase{"fft", 0, "Cosine", "FFT_WINDOW", "Cosine", "Cosine"},
                    PickCase{"fft", 0, "Blackman", "FFT_WINDOW", "Blackman", "Blackman"},
                    PickCase{"fft", 1, "Linear", "FFT_SCALE", "linear", "Linear"},
                    PickCase{"fft", 2, "4096", "FFT_FFT_SIZE", "4096", "4096"},
                    PickCase{"fft", 3, "Max + Min", "FFT_HOLD_PEAKS", "MaxMin", "Max + Min"},
                    PickCase{"fft", 3, "Line", "FFT_HOLD_PEAKS", "Line", "Line"},
                    PickCase{"octave", 0, "Line", "OCTAVE_GRAPH_TYPE", "line", "Line"},
                    PickCase{"octave", 1, "1/6", "OCTAVE_TYPE", "octave6", "1/6"},
                    PickCase{"octave", 1, "Full", "OCTAVE_TYPE", "octaveFull", "Full"},
                    PickCase{"octave", 2, "8192", "OCTAVE_FFT_SIZE", "8192", "8192"},
                    PickCase{"octave", 3, "Off", "OCTAVE_HOLD_PEAKS", "Off", "Off"},
                    PickCase{"sonogram", 0, "Hamming", "FFT_WINDOW", "Hamming", "Hamming"},
                    PickCase{"sonogram", 3, "B&W", "SPECTROGRAM_PALETTE", "bw", "B&W"},
                    PickCase{"sonogram", 3, "Heat", "SPECTROGRAM_PALETTE", "heat", "Heat"}));

TEST_F(AnalyserScreen, APickedSizeKeepsTheWindowAndTheOctaveRestoreUsesTheRectangle)
{
    analyser->switchToFFTMode();
    ASSERT_TRUE(pick(analyser->btnGraph(), QStringLiteral("Blackman")));
    ASSERT_TRUE(pick(analyser->btnFFT(), QStringLiteral("4096")));
    // The row titled "Blackman" gives the BlackmanHarris window, and the later size pick keeps it.
    EXPECT_EQ(spectrum().mathParams().window, MathParams::BlackmanHarris);
    EXPECT_EQ(spectrum().mathParams().frameSize, 4096);
    // Octave mode applies the Rectangle window even though FFT_WINDOW still holds Blackman.
    analyser->switchToOctaveMode();
    EXPECT_EQ(spectrum().mathParams().window, MathParams::Rectangle);
    analyser->switchToSpectrographMode();
    EXPECT_EQ(spectrum().mathParams().frameSize, 4096) << "the spectrograph uses the FFT plot's size";
}

TEST_F(AnalyserScreen, AMissingFrameSizeIsTheLaunchDefaultNotZero)
{
    // With both size keys gone, each mode must fall back to 2048 rather than pass a size of 0 to
    // the spectrum.
    UserDefaults::standard().removeObject(QStringLiteral("FFT_FFT_SIZE"));
    UserDefaults::standard().removeObject(QStringLiteral("OCTAVE_FFT_SIZE"));
    // Created before the mode switches, so it collects their log output until the end of the test.
    const TestSupport::LogCapture log;
    analyser->switchToFFTMode();
    EXPECT_EQ(spectrum().mathParams().frameSize, 2048);
    EXPECT_TRUE(analyser->btnFFT()->title().endsWith("2048")) << qPrintable(analyser->btnFFT()->title());
    analyser->switchToOctaveMode();
    EXPECT_EQ(spectrum().mathParams().frameSize, 2048);
    // No logged message may mention "frame size", which would show that a size was refused.
    EXPECT_FALSE(log.contains(QStringLiteral("frame size"))) << "no refused size";
}

TEST_F(AnalyserScreen, TheOverlayFollowsModeAndWeighting)
{
    SpectrumOverlayView* overlay = analyser->spectrumViewOverlay();
    analyser->switchToFFTMode();
    analyser->setWeighting(QStringLiteral("NR"));
    // Overlay plot type 2 goes with NR and 1 with NC; 0 goes with the spectrograph or a dB
    // weighting, and in those cases the overlay is hidden.
    EXPECT_EQ(overlay->plotType(), 2);
    EXPECT_FALSE(overlay->isHidden());
    analyser->setWeighting(QStringLiteral("NC"));
    EXPECT_EQ(overlay->plotType(), 1);
    analyser->switchToSpectrographMode();
    EXPECT_EQ(overlay->plotType(), 0);
    EXPECT_TRUE(overlay->isHidden());
    analyser->switchToOctaveMode();
    // Back in octave mode, the still-selected NC weighting brings plot type 1 back.
    EXPECT_EQ(overlay->plotType(), 1);
    analyser->setWeighting(QStringLiteral("dB-A"));
    EXPECT_EQ(overlay->plotType(), 0);
    // setWeighting also writes the choice under "weighting".
    EXPECT_EQ(stored("weighting"), "dB-A");
}

TEST_F(AnalyserScreen, MarkerReadoutsAimAndPeakNote)
{
    analyser->switchToFFTMode();
    // Builds the map shape that onTouch and selectedValues read, keyed "frequency" and "volume".
    auto point = [](double f, double v) { return QVariantMap{{"frequency", f}, {"volume", v}}; };
    analyser->onTouch({point(1000.4, -31.7)});
    EXPECT_FALSE(analyser->lblCurrentReadings()->isHidden());
    // 1000.4 Hz reads as 1000 and -31.7 dB as -31, so the level is truncated toward zero (rounding
    // would give -32).
    EXPECT_EQ(analyser->lblCurrentReadings()->text(), "1000 Hz, -31 dB");
    // With two selected points only the maximum is shown; with three, both the minimum and the
    // maximum are shown.
    analyser->selectedValues(QList<QVariantMap>{point(990, -30), point(990, -20)});
    EXPECT_EQ(analyser->lblMaxMin()->text(), "Max: -20 dB");
    analyser->selectedValues(QList<QVariantMap>{point(990, -30), point(990, -20), point(990, -50)});
    EXPECT_EQ(analyser->lblMaxMin()->text(), "Min: -50 dB, Max: -20 dB");
    // Both marker readouts are rounded like the other readouts: a corner shows what lies behind.
    for (QWidget* readout : {static_cast<QWidget*>(analyser->lblCurrentReadings()), static_cast<QWidget*>(analyser->lblMaxMin())}) {
        // The grabbed image is compared at the corners: pixel (1,1) and the one just inside the
        // bottom-right corner must differ from a pixel in the middle of the top rows.
        const QImage image = readout->grab().toImage();
        ASSERT_FALSE(image.isNull());
        const QRgb inside = image.pixel(image.width() / 2, 2);
        EXPECT_NE(image.pixel(1, 1), inside) << qPrintable(readout->metaObject()->className());
        EXPECT_NE(image.pixel(image.width() - 2, image.height() - 2), inside);
    }

    // The first list's peak at 440 Hz names the note A4, and the left label shows that frequency.
    analyser->maximusArray({point(440, -10)}, {}, {});
    EXPECT_EQ(analyser->lblNote()->text(), "A4");
    EXPECT_EQ(analyser->lblFloatingLeft()->text(), "Peak: 440Hz");
    analyser->maximusArray({}, {}, {});
    EXPECT_EQ(analyser->lblNote()->text(), "A4") << "an empty peak list changes nothing";

    // The aim removes the marker and is stored; touching the spectrum turns it off on screen only.
    QTest::mouseClick(analyser->btnAim(), Qt::LeftButton);
    // Turning the aim on hides the touch readout, asks the plot for a peak marker and stores
    // AIM_ENABLED.
    EXPECT_TRUE(analyser->btnAim()->isSelected());
    EXPECT_TRUE(analyser->lblCurrentReadings()->isHidden());
    EXPECT_TRUE(spectrum().spectrumView()->needPeakMarker());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("AIM_ENABLED")));
    // A touch turns the aim and the peak marker off on screen, but AIM_ENABLED stays true.
    analyser->onTouch({point(500, -40)});
    EXPECT_FALSE(analyser->btnAim()->isSelected());
    EXPECT_FALSE(spectrum().spectrumView()->needPeakMarker());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("AIM_ENABLED")));
    // The rebuilt screen reads AIM_ENABLED, which is why the aim is selected again.
    restart();
    EXPECT_TRUE(analyser->btnAim()->isSelected()) << "the stored aim is on again after a restart";
}

TEST_F(AnalyserScreen, MaximiseMovesTheBottomBarsAndMinimiseBringsThemBack)
{
    AnalyserScreenView* s = analyser->scene();
    QTest::mouseClick(analyser->btnMaximizer(), Qt::LeftButton);
    // waitUntil polls because the indent change is animated; both bottom-bar constraints end at
    // -69.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return s->lcBottomBarIndent.constant() == -69; }));
    EXPECT_EQ(s->lcBottomBarWithButtonsIndent.constant(), -69);
    // The bar's top must reach the bottom edge of the scene, meaning the buttons have moved off
    // screen.
    EXPECT_GE(s->bottomBar->geometry().top(), s->height() - 1) << "the option buttons left the screen";
    QTest::mouseClick(analyser->btnMaximizer(), Qt::LeftButton);
    // A second click animates both indents back to 0.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return s->lcBottomBarIndent.constant() == 0; }));
    EXPECT_EQ(s->lcBottomBarWithButtonsIndent.constant(), 0);
}

TEST_F(AnalyserScreen, StartStopShowsStopWhileLiveStopsFirstAndThenAsksTheMainScreenToMeasure)
{
    QStringList posted;
    QList<QObject*> senders;
    // Observers are added with a null object so they see postings from any sender; both names go
    // into one list in posting order.
    for (const char* name : {"startFromSpectrumNotification", "stopFromSpectrumNotification"})
        NotificationCenter::defaultCenter().addObserver(nullptr, QString::fromLatin1(name), [&, name](const Notification& n) {
            posted << QString::fromLatin1(name);
            senders << n.object.value<QObject*>();
        });
    ASSERT_TRUE(spectrum().isStarted()) << "activated: the analyser runs live";
    EXPECT_TRUE(analyser->btnStartStop()->isSelected()) << "live shows stop";

    // The first click stops the running spectrum and posts only the stop notification.
    QTest::mouseClick(analyser->btnStartStop(), Qt::LeftButton);
    EXPECT_FALSE(spectrum().isStarted());
    EXPECT_FALSE(analyser->btnStartStop()->isSelected()) << "stopped shows start";
    EXPECT_EQ(posted, QStringList{"stopFromSpectrumNotification"});

    // The second click only posts the start notification and starts nothing itself, so the button
    // keeps showing start.
    QTest::mouseClick(analyser->btnStartStop(), Qt::LeftButton);
    EXPECT_EQ(posted, (QStringList{"stopFromSpectrumNotification", "startFromSpectrumNotification"}));
    EXPECT_EQ(senders, (QList<QObject*>{analyser, analyser}));
    EXPECT_FALSE(analyser->btnStartStop()->isSelected()) << "nothing started yet (no main screen here)";
    // Starting the animation directly is what flips the button to its selected (stop) state.
    spectrum().startAnimation(QString());  // what the main screen's measurement does
    EXPECT_TRUE(analyser->btnStartStop()->isSelected());
}

TEST_F(AnalyserScreen, TheSideMenuSwitchesModesShowsHelpAndClosesOnATapOutside)
{
    // qobject_cast gives null if the container's right controller is not a RightMenuVC, which the
    // assert then reports.
    auto* menu = qobject_cast<RightMenuVC*>(container->rightViewController());
    ASSERT_NE(menu, nullptr);
    analyser->switchToSpectrographMode();
    analyser->showRightMenu();
    // The slide-in has finished once the panel's right edge lies within the container view's
    // width.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return container->menuPanel()->geometry().right() <= container->view()->width(); }));
    EXPECT_TRUE(container->isRightMenuShown());
    // The menu marks the current mode (spectrograph) as selected and keeps the settings button
    // hidden here.
    EXPECT_EQ(menu->lastSelectedButton(), menu->btnSpectrograph());
    EXPECT_TRUE(menu->btnSettings()->isHidden());

    // Choosing a mode in the menu stores it and closes both the menu and the dimming view, leaving
    // the analyser in front.
    QTest::mouseClick(menu->btnOctave(), Qt::LeftButton);
    EXPECT_EQ(stored("CURRENT_TYPE"), "octave");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !container->isRightMenuShown() && container->dimmingView()->isHidden(); }));
    EXPECT_EQ(container->frontViewController(), analyser);

    analyser->showRightMenu();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return container->dimmingView()->isVisible(); }));
    // The tap at (20,20) lands on the dimming view left of the menu panel and closes the menu.
    QTest::mouseClick(container->dimmingView(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return container->dimmingView()->isHidden(); }));
    EXPECT_FALSE(container->isRightMenuShown());

    // The help checks run only when the delegate provides a help controller; otherwise they are
    // skipped without failing.
    if (ViewController* help = snmAppDelegate::sharedDelegate().helpVC()) {
        analyser->showRightMenu();
        QTest::mouseClick(menu->btnHelp(), Qt::LeftButton);
        EXPECT_EQ(container->frontViewController(), help);
        auto* page = qobject_cast<HelpVC*>(help);
        ASSERT_NE(page, nullptr);
        // The container view must have no direct Button children, so the only menu button is the
        // help page's own.
        const QList<Button*> containerButtons = container->view()->findChildren<Button*>(QString(), Qt::FindDirectChildrenOnly);
        EXPECT_TRUE(containerButtons.isEmpty()) << "one menu button: the help page's own";
        ASSERT_TRUE(page->btnMenu()->isVisibleTo(container->view())) << "the way back to the menu";
        QTest::mouseClick(page->btnMenu(), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return container->isRightMenuShown(); }));
        EXPECT_EQ(menu->lastSelectedButton(), menu->btnHelp());
        // Choosing FFT from the menu puts the analyser back in front and stores "fft".
        QTest::mouseClick(menu->btnFFT(), Qt::LeftButton);
        EXPECT_EQ(container->frontViewController(), analyser);
        EXPECT_EQ(stored("CURRENT_TYPE"), "fft");
    }
}

}  // namespace
