/*
 * Drives the main screen fixture through simulated device turns and checks how the shared live
 * spectrum is handed between the meter's strip and the embedded analyser. Each test sets an
 * orientation with DeviceOrientation::setCurrent. It then either polls with TestSupport::waitUntil
 * or spins a fixed 300 ms, because the screen reacts to a turn only later. The observed state is
 * the shared snmSpectrum's delegate and parent widget, MainScreenState's landscapeShown and
 * mainScreenVisible flags, and the visibility of the scene's contView. Further tests cover turns
 * that must be ignored, the rating curve drawn over the strip, and that measuring and dose
 * counting stay right across turns.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "support/AppTestSupport.h"
#include "platform/device/DeviceOrientation.h"
#include "shell/snmAppDelegate.h"
#include "spectrumview/snmSpectrum.h"
#include "hearing/HearingTestSupport.h"
#include "hearing/HearingTestsDataManager.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenFixture.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "platform/views/ViewControllerLookup.h"
#include "ui/Button.h"
#include "meter/MainScreenView.h"
#include "platform/foundation/Localization.h"
#include "platform/registry/RegisteredAccessor.h"
#include "platform/views/AlertController.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrum/AnalyserScreenView.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "shell/SpectrumSizePopupDataManagers.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "support/MouseDriver.h"
#include "support/ScreenTestSupport.h"
#include "ui/PopupTableTapAnywhereView.h"  // PopupTableView.h needs it whole
#include "ui/PopupTableView.h"
#include "services/RouterIdentifier.h"
#include "FeatureUseProbe.h"

namespace {

// Adds orientation helpers to MainScreenFixture. The analyser counts as shown exactly when the
// main screen scene's contView is visible.
class LandscapeHandOver : public MainScreenFixture {
protected:
    ViewControllerSpectrum* analyser() const
    {
        // The cast yields nullptr if the delegate's analyzerVC is not a ViewControllerSpectrum,
        // which the first test asserts against before using it.
        return qobject_cast<ViewControllerSpectrum*>(snmAppDelegate::sharedDelegate().analyzerVC());
    }
    QWidget* contView() const { return screen->scene()->contView; }
    bool analyserShown() const { return contView()->isVisible(); }

    // Only sets the simulated orientation; the screen responds asynchronously, so callers must
    // wait or spin before checking anything.
    void turn(UIDeviceOrientation orientation) { DeviceOrientation::setCurrent(orientation); }
    void turnToLandscape()
    {
        turn(UIDeviceOrientation::LandscapeLeft);
        // ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling
        // test carries on after a failed turn unless it checks for fatal failures itself.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return analyserShown(); }));
    }
    bool waitForMeter()
    {
        // Returns the wait's result instead of asserting, so each caller can choose between ASSERT
        // and EXPECT; it is true once contView is hidden again.
        return TestSupport::waitUntil([&] { return contView()->isHidden(); });
    }
};

// Checks both directions of the hand-over. In landscape the analyser becomes the spectrum's
// delegate and holds it in its viewForSpectrum. Back in portrait the recorder is the delegate
// again and the spectrum sits in btnStopStart.
TEST_F(LandscapeHandOver, TheAnalyserTakesTheLiveSpectrumInLandscapeAndGivesItBack)
{
    ASSERT_NE(analyser(), nullptr) << "the analyser is embedded when the main screen loads";
    EXPECT_FALSE(analyserShown());
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();

    turnToLandscape();
    EXPECT_EQ(spectrum.delegate(), analyser());
    EXPECT_EQ(spectrum.parentWidget(), analyser()->scene()->viewForSpectrum);
    EXPECT_TRUE(MainScreenState::shared().landscapeShown);

    turn(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(waitForMeter());
    EXPECT_EQ(spectrum.delegate(), &snmRecorder::sharedInstance());
    EXPECT_EQ(spectrum.parentWidget(), screen->scene()->btnStopStart);
    EXPECT_FALSE(MainScreenState::shared().landscapeShown);
}

TEST_F(LandscapeHandOver, OpeningTheAnalyserWithdrawsItsRemindersAndTellsThePushService)
{
    // The probe is built before the turn so it sees the withdrawal and the push caused by opening
    // the analyser; the precondition makes sure a spectrum reminder is pending to begin with.
    const FeatureUseProbe probe;
    ASSERT_TRUE(probe.pendingReminderTypes().contains(RouterIdentifier::spectrum));

    turnToLandscape();
    EXPECT_TRUE(probe.waitUntilWithdrawn(RouterIdentifier::spectrum));
    EXPECT_TRUE(probe.pendingReminderTypes().contains(RouterIdentifier::dosimeter)) << "other features' reminders stay";
    // The expected push is written as the events path followed by its JSON body, a View shown
    // event naming the spectrum view.
    EXPECT_TRUE(probe.waitForPush(QStringLiteral(R"(/events {"attributes":{"view_name":"spectrum"},"event":"View shown"})")));
}

TEST_F(LandscapeHandOver, TurnsAreIgnoredWhileTheHearingTestIsSelected)
{
    // With a stored test the tab shows the dashboard (without one it offers the test instead).
    CloudDocumentStore::setSharedForTesting(std::make_shared<HearingTestSupport::NoUploads>());
    HearingTestsDataManager::sharedInstance().addItem(HearingTestSupport::resultWithGains(-40, -40));
    // Asserting that the selection took effect keeps a failed tab switch from passing as an
    // ignored turn.
    screen->navigationTabBar()->selectBarItemWithType(3);
    ASSERT_EQ(screen->navigationTabBar()->currentItemType(), 3);
    turn(UIDeviceOrientation::LandscapeRight);
    // A fixed spin instead of a wait, because the expected outcome is that nothing changes, so
    // there is no condition to poll for.
    TestSupport::spin(300);
    EXPECT_FALSE(analyserShown());
    EXPECT_FALSE(MainScreenState::shared().landscapeShown);
}

TEST_F(LandscapeHandOver, UpsideDownIsIgnoredWithAHomeIndicatorAndIsPortraitWithout)
{
    turnToLandscape();  // the default phone has a home indicator
    // With the default phone's home indicator, an upside-down turn from landscape leaves both the
    // analyser and the landscape flag as they were.
    turn(UIDeviceOrientation::PortraitUpsideDown);
    TestSupport::spin(300);
    EXPECT_TRUE(analyserShown());
    EXPECT_TRUE(MainScreenState::shared().landscapeShown) << "kept as it was";

    turn(UIDeviceOrientation::LandscapeLeft);
    // The insets are changed before the next upside-down turn, so that turn is judged with them;
    // it now counts as portrait and the meter returns.
    window->setSafeAreaInsets(QMargins(0, 20, 0, 0));  // as a phone without a home indicator
    turn(UIDeviceOrientation::PortraitUpsideDown);
    ASSERT_TRUE(waitForMeter());
    EXPECT_FALSE(MainScreenState::shared().landscapeShown);
}

// FaceUp clears landscapeShown but does not bring the meter back, so the analyser stays visible.
TEST_F(LandscapeHandOver, LyingFlatKeepsTheAnalyserButClearsLandscape)
{
    turnToLandscape();
    turn(UIDeviceOrientation::FaceUp);
    EXPECT_TRUE(TestSupport::waitUntil([] { return !MainScreenState::shared().landscapeShown; }));
    EXPECT_TRUE(analyserShown());
}

// First half: a landscape turn made while another screen is pushed does not show the analyser.
// Second half: after reaching landscape, a turn back to portrait made while covered still hides
// the analyser.
TEST_F(LandscapeHandOver, APushedScreenHearsOnlyTheTurnBack)
{
    NavigationController* stack = screen->navigationController();
    stack->pushViewController(new ViewController(), false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !MainScreenState::shared().mainScreenVisible; }));
    turn(UIDeviceOrientation::LandscapeLeft);
    TestSupport::spin(300);
    EXPECT_FALSE(analyserShown());
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return MainScreenState::shared().mainScreenVisible; }));

    // Going to portrait first makes the following landscape turn happen while the main screen is
    // visible, after the earlier landscape turn was made while it was covered.
    turn(UIDeviceOrientation::Portrait);
    turnToLandscape();
    stack->pushViewController(new ViewController(), false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !MainScreenState::shared().mainScreenVisible; }));
    turn(UIDeviceOrientation::Portrait);
    EXPECT_TRUE(waitForMeter()) << "the analyser still goes when the phone turns back";
}

TEST_F(LandscapeHandOver, TheStripShowsTheCurveOfTheMeasuredRating)
{
    SpectrumOverlayView* overlay = screen->spectrumViewOverlay();
    ASSERT_NE(overlay, nullptr);
    // By default the overlay exists but is hidden. NC and NR switch it to a rating plot whose
    // label names the rating read from the measured level, and dB-A hides it again.
    EXPECT_EQ(overlay->overlayType(), 1);
    EXPECT_TRUE(overlay->isHidden());

    screen->setWeighting(QStringLiteral("NC"));
    EXPECT_EQ(screen->spectrumViewOverlay()->plotType(), 1);
    startMeasuring();
    // With level 37 under NC the label is expected to read NC-40, and with level 40 under NR it
    // should read NR-50.
    setLevel(37);
    // On timeout the failure message prints the labels that were actually shown.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->spectrumViewOverlay()->labelTexts() == QStringList{"NC-40"}; }))
        << screen->spectrumViewOverlay()->labelTexts().join(',').toStdString();
    screen->setWeighting(QStringLiteral("NR"));
    setLevel(40);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->spectrumViewOverlay()->labelTexts() == QStringList{"NR-50"}; }));

    screen->setWeighting(QStringLiteral("dB-A"));
    EXPECT_EQ(screen->spectrumViewOverlay()->plotType(), 0);
    EXPECT_TRUE(screen->spectrumViewOverlay()->isHidden());
}

TEST_F(LandscapeHandOver, TheFirstTapOnTheStripShowsTheHintLaterTapsOfferTheGraphTypes)
{
    // The remote flag must already be on when addButtonToShowSpectrumHintIfNeeded runs; the test
    // calls it directly so the tap area over the strip exists.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"shouldShowSpectrumPopup": true})"));
    screen->addButtonToShowSpectrumHintIfNeeded();
    QWidget* strip = screen->scene()->btnStopStart;
    auto tapStrip = [&] {
        // The tap goes to the child widget under the strip's centre, in that child's own
        // coordinates; a press and a release 50 ms apart make a short tap.
        QWidget* area = strip->childAt(strip->rect().center());
        // ASSERT inside the lambda returns only from the lambda, not from the test.
        ASSERT_NE(area, nullptr);
        MouseDriver mouse(area);
        const QPointF at = area->mapFrom(strip, strip->rect().center());
        mouse.press(at, 1000);
        mouse.release(at, 1050);
    };
    tapStrip();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(screen->containmentRoot()->presentedViewController()); }));
    auto* alert = qobject_cast<AlertController*>(screen->containmentRoot()->presentedViewController());
    EXPECT_EQ(alert->message(), Localization::localizedString(QStringLiteral("rotateToSpectrum")));
    // The first tap also stores in UserDefaults that the hint was shown; the second tap below then
    // opens the graph-type list instead of the alert.
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("SHOWED_ROTATE_TO_SPECTRUM_HINT_KEY")), "YES");
    // Waits for the alert's presentation to finish before dismissing it, since a dismissal during
    // the transition is refused.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    alert->dismissViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->containmentRoot()->presentedViewController(); }));

    tapStrip();
    PopupTableView* list = screen->view()->findChild<PopupTableView*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(dynamic_cast<SpectrumGraphTypePopupDataManager*>(list->dataManager().get()));
    // Picks index path {0, 2} through the list's own selection handler; the choice is written to
    // CURRENT_TYPE as sonogram.
    list->didSelectRowAtIndexPath(list->tableView(), {0, 2});  // "Spectrograph"
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE")), "sonogram");
}

// Starts from a linear FFT scale. NR picked in the analyser's FFT mode must come back to the meter
// as NR on octave bars: scaleType 2 and graphType 1, with the overlay using the same scale as the
// spectrum.
TEST_F(LandscapeHandOver, AWeightingPickedInTheAnalyserIsShownAfterTurningBack)
{
    UserDefaults::standard().setString(QStringLiteral("linear"), QStringLiteral("FFT_SCALE"));
    turnToLandscape();
    analyser()->switchToFFTMode();
    analyser()->setWeighting(QStringLiteral("NR"));
    turn(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(waitForMeter());

    EXPECT_EQ(screen->lblWeighting()->text(), "NR") << "not the old dB-A";
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    EXPECT_EQ(spectrum.scaleType(), 2) << "NR is read from full-octave bars";
    EXPECT_EQ(spectrum.graphType(), 1);
    SpectrumOverlayView* overlay = screen->spectrumViewOverlay();
    EXPECT_EQ(overlay->plotType(), 2);
    EXPECT_EQ(overlay->scaleType(), spectrum.scaleType()) << "the curve follows the bars' frequency axis";
}

TEST_F(LandscapeHandOver, TheStripCurveFollowsTheOctaveBarsOfNRAndNC)
{
    UserDefaults::standard().setString(QStringLiteral("linear"), QStringLiteral("FFT_SCALE"));
    UserDefaults::standard().setString(QStringLiteral("fft"), QStringLiteral("CURRENT_TYPE"));
    snmSpectrum::sharedInstance().setScaleType(0);
    // Reloading makes the overlay take the scale type just set on the spectrum, which gives a
    // known starting value of 0 before NC is chosen.
    screen->reloadSpectrumOverlay();
    ASSERT_EQ(screen->spectrumViewOverlay()->scaleType(), 0);
    screen->setWeighting(QStringLiteral("NC"));
    EXPECT_EQ(screen->spectrumViewOverlay()->scaleType(), 2) << "no linear mapping over octave bars";
}

TEST_F(LandscapeHandOver, AQuickTurnBackAndForthLeavesTheAnalyserShownAndLive)
{
    turnToLandscape();
    // Waiting for full opacity ensures the fade-in has ended, so the portrait turn starts its fade
    // from a fully shown analyser.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(contView()) == 1; }));
    turn(UIDeviceOrientation::Portrait);
    turn(UIDeviceOrientation::LandscapeRight);  // within the 0.22 s fade
    // Waiting until no animation runs on contView means the completion of each fade has already
    // run before the final state is checked.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !ViewPropertyAnimator::isAnimatingView(contView()); }))
        << "every fade has ended, its completion run";
    EXPECT_TRUE(analyserShown());
    EXPECT_EQ(ViewTools::alpha(contView()), 1);
    EXPECT_EQ(snmSpectrum::sharedInstance().delegate(), analyser()) << "the shown analyser has the levels";
    EXPECT_EQ(snmSpectrum::sharedInstance().parentWidget(), analyser()->scene()->viewForSpectrum);
}

TEST_F(LandscapeHandOver, TheStripShowsNoneOfTheAnalysersMarkers)
{
    UserDefaults::standard().setBool(true, QStringLiteral("AIM_ENABLED"));
    // AIM_ENABLED is stored before the main screen is shown again, so the strip starts with the
    // aim switched on. Peak markers must appear only while the spectrum view is inside the
    // analyser.
    showMainScreen();  // a new launch with the aim stored
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    EXPECT_FALSE(spectrum.spectrumView()->needPeakMarker()) << "no aim lines on the strip at launch";

    turnToLandscape();
    EXPECT_TRUE(spectrum.spectrumView()->needPeakMarker());
    turn(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(waitForMeter());
    EXPECT_FALSE(spectrum.spectrumView()->needPeakMarker()) << "the aim stays with the analyser";
    turnToLandscape();
    EXPECT_TRUE(spectrum.spectrumView()->needPeakMarker()) << "and comes back with it";
}

TEST_F(LandscapeHandOver, MeasuringGoesOnUnderTheChartOpenedInLandscapeAndAfterTheTurnBack)
{
    startMeasuring();
    // The gauge is taken before the turn, and its time label is read later. After 30 s the label
    // should read 00:30, and after 30 s more it should read 01:00, so the label counts elapsed
    // time as mm:ss.
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    turnToLandscape();
    QTest::mouseClick(analyser()->btnHelp(), Qt::LeftButton);  // "?": the decibel chart
    ASSERT_TRUE(TestSupport::waitUntil([] { return !MainScreenState::shared().mainScreenVisible; })) << "the chart covers the meter";
    ViewController* chart = ViewControllerLookup::currentViewController();
    ASSERT_NE(chart, nullptr);

    // The tick goes on under the chart: the record's time moves with the clock.
    advanceClock(30);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return gauge->lblTime()->text() == QStringLiteral("00:30"); }))
        << gauge->lblTime()->text().toStdString();

    // A dismissal is refused while the chart still slides in.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // Dismissed without animation only after the transitions have ended; the wait then confirms
    // the meter is visible again before the turn.
    chart->dismissViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([] { return MainScreenState::shared().mainScreenVisible; }));
    turn(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(waitForMeter());
    advanceClock(30);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return gauge->lblTime()->text() == QStringLiteral("01:00"); }))
        << "the meter still measures after the turn back: " << gauge->lblTime()->text().toStdString();
    EXPECT_TRUE(snmRecorder::sharedInstance().isActive());
    EXPECT_TRUE(screen->btnPlay()->isSelected());
}

TEST_F(LandscapeHandOver, AModePickedInTheAnalyserWithNROnStaysThroughTurnsAndAppearances)
{
    screen->setWeighting(QStringLiteral("NR"));
    // Choosing NR stores octave as CURRENT_TYPE, the starting point that the analyser's FFT switch
    // must then override.
    ASSERT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE")), "octave") << "choosing NR brings the bars";
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    turnToLandscape();
    analyser()->switchToFFTMode();
    ASSERT_NE(spectrum.scaleType(), 2);
    // The FFT scale is captured after the switch and asserted not to be the octave scale 2, so the
    // later equality checks cannot pass through a fall-back to octave bars.
    const int fftScale = spectrum.scaleType();

    turn(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(waitForMeter());
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE")), "fft") << "after the turn back";
    EXPECT_EQ(spectrum.scaleType(), fftScale);

    NavigationController* stack = screen->navigationController();
    stack->pushViewController(new ViewController(), false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !MainScreenState::shared().mainScreenVisible; }));
    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return MainScreenState::shared().mainScreenVisible; }));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE")), "fft") << "after an appearance";
    EXPECT_EQ(spectrum.scaleType(), fftScale);
    EXPECT_EQ(screen->lblWeighting()->text(), "NR");
}

TEST_F(LandscapeHandOver, AfterAStopAndATurnToTheAnalyserAndBackArrivingLevelsCountNoExposure)
{
    RecordingRecorderReceiver doseStore;
    snmRecorder& recorder = snmRecorder::sharedInstance();
    recorder.setMockDelegate(&doseStore);
    const auto healthStore = std::make_shared<RecordingHealthExporter>();
    // The lambda captures the shared_ptr, so the exporter stays alive for as long as the accessor
    // holds the lambda.
    RegisteredAccessor<SoundExposureExport>::set([healthStore] { return healthStore.get(); });
    UserDefaults::standard().setString(QStringLiteral("YES"), QStringLiteral("SAVE_TO_HEALTH_APP_KEY"));
    const auto levelsArrive = [&] {
        // Four levels of -40 go straight to whatever the container currently has as its delegate,
        // bypassing any audio input.
        for (int k = 0; k < 4; ++k)
            container.delegate()->dbaValue(-40.0f);
    };

    startMeasuring();
    levelsArrive();
    // While measuring, these four levels give one dose update and two health levels; those counts
    // are the baseline for the checks after the stop.
    ASSERT_EQ(doseStore.doseUpdates.size(), 1u) << "a running measurement counts the dose";
    ASSERT_EQ(healthStore->levels.size(), 2u);

    QTest::mouseClick(screen->btnPlay(), Qt::LeftButton);  // stop
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorder.isActive(); }));
    turnToLandscape();
    turn(UIDeviceOrientation::Portrait);
    ASSERT_TRUE(waitForMeter());
    ASSERT_EQ(container.delegate(), &recorder) << "the analyser's spectrum reports to the meter again";
    // Spinning past the dose interval means an unchanged count shows the stopped meter drops the
    // levels, not that the interval was not yet due.
    TestSupport::spin(900);  // past the dose interval: a level now would be taken
    levelsArrive();
    EXPECT_EQ(doseStore.doseUpdates.size(), 1u) << "the stopped meter's dose stays";
    EXPECT_EQ(healthStore->levels.size(), 2u) << "nothing more goes to the health store";
    recorder.setMockDelegate(nullptr);
}

/// A portrait-only screen such as the records list.
class PortraitOnlyScreen : public ViewController {
public:
    // Only portrait is supported, so the window stays upright whenever this screen is on top.
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }
};

// A landscape turn made while the portrait-only screen is on top is held back. It is carried out
// once the main screen returns, and a single portrait turn then undoes it.
TEST_F(LandscapeHandOver, ATurnMadeOverAPortraitOnlyScreenIsCarriedOutOnTheWayBack)
{
    NavigationController* stack = screen->navigationController();
    stack->pushViewController(new PortraitOnlyScreen(), false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !MainScreenState::shared().mainScreenVisible; }));
    turn(UIDeviceOrientation::LandscapeLeft);
    TestSupport::spin(300);
    ASSERT_LT(window->width(), window->height()) << "the portrait-only screen keeps the window upright";

    stack->popViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return MainScreenState::shared().mainScreenVisible; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return analyserShown(); })) << "the device lies in landscape";
    EXPECT_GT(window->width(), window->height());
    EXPECT_TRUE(MainScreenState::shared().landscapeShown);

    turn(UIDeviceOrientation::Portrait);  // one turn back is enough
    EXPECT_TRUE(waitForMeter());
    EXPECT_LT(window->width(), window->height());
}

TEST_F(LandscapeHandOver, InterfaceOrientationsAreHandledAsTheDeviceOrientationsShowingThem)
{
    // Status-bar values are mapped to the device orientation that shows them, and then follow the
    // same path as a device turn.
    screen->handleStatusBarOrientation(4);  // interface landscape right: device landscape left
    ASSERT_TRUE(TestSupport::waitUntil([&] { return analyserShown(); }));
    EXPECT_TRUE(MainScreenState::shared().landscapeShown);
    screen->handleStatusBarOrientation(7);  // not an interface orientation
    EXPECT_TRUE(MainScreenState::shared().landscapeShown);
    // The value 1 ends landscape: the meter returns and the flag is cleared.
    screen->handleStatusBarOrientation(1);
    EXPECT_TRUE(waitForMeter());
    EXPECT_FALSE(MainScreenState::shared().landscapeShown);
}

}  // namespace
