/*
 * Tests the analyser that AnalyserFixture builds, in the state the main screen's landscape turn
 * leaves it: the delegate of the shared snmSpectrum. Each test drives the analyser directly
 * through its level callbacks (dbaValue, dbcValue, dbzValue, fftValues, maximusArray), its mode
 * switches, its buttons and posted notifications. It then reads the analyser's labels, the shared
 * spectrum and the shared snmRecorder. Order matters in several tests: the recorder must be
 * metering before activate() runs for levels to reach it, and stored settings are written before
 * activate() or a fresh load so that these read them.
 */
#include <gtest/gtest.h>

#include "content/HelpVC.h"
#include "content/dbaHelpVC.h"
#include "content/snmDbChartHelpViewController.h"
#include "engine/capture/SAudioController.h"
#include "engine/recorder/RecorderTestDoubles.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/registry/RegisteredAccessor.h"
#include "platform/views/ViewTools.h"
#include "engine/spectrum/axes/SonogramScaleLayout.h"
#include "spectrumview/UISpectrumSonogramScaleView.h"
#include "services/NewFeatureManager.h"
#include "shell/InputProfileScreens.h"
#include "shell/snmAppDelegate.h"
#include "spectrum/AnalyserFixture.h"
#include "spectrum/AnalyserScreenView.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "support/ScreenTestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NewFeatureBadgeView.h"
#include "ui/UIButtonWithTwoLabels.h"

namespace {

/// The analyser as the main screen's landscape turn leaves it: holding the shared spectrum.
class AnalyserHandOver : public AnalyserFixture {
protected:
    // The tests compare this instance's delegate with the analyser to tell which object receives
    // the live levels.
    static snmSpectrum& sharedSpectrum() { return snmSpectrum::sharedInstance(); }
    /// The screen a help action presented, over the container or the analyser.
    ViewController* presentedHelp() const
    {
        // The container is asked first and the analyser second; a null result means no help is
        // shown, which the wait after dismissing relies on.
        ViewController* shown = container->presentedViewController();
        return shown ? shown : analyser->presentedViewController();
    }
};

/// The whole number a readout starts with ("68 dB-A" -> 68, "31 NC" -> 31).
int handOverReadoutNumber(const QString& text)
{
    // Takes the text before the first space; toInt gives 0 when that part is not a number, so "--
    // dB-A" yields 0 and fails the checks for a value above 0.
    return text.section(QLatin1Char(' '), 0, 0).toInt();
}

// Pairs a weighting with the callback that feeds a level in that weighting's form: a single value
// for the dB weightings, ten band values for NC and NR.
struct LevelCase {
    const char* weighting;
    std::function<void(ViewControllerSpectrum&)> feed;  // one display tick's level for it
};

TEST_F(AnalyserHandOver, EveryLevelReadOutAlsoReachesTheMeasurementController)
{
    // The checks only need each readout to come out above 0 and equal to the recorder's value, not
    // any exact number.
    const LevelCase cases[] = {
        {"dB-A", [](ViewControllerSpectrum& a) { a.dbaValue(-60); }},
        {"dB-C", [](ViewControllerSpectrum& a) { a.dbcValue(-55); }},
        {"dB-Z", [](ViewControllerSpectrum& a) { a.dbzValue(-20); }},
        {"NC", [](ViewControllerSpectrum& a) { a.fftValues({60, 58, 55, 52, 50, 47, 44, 41, 38, 35}); }},
        {"NR", [](ViewControllerSpectrum& a) { a.fftValues({70, 66, 62, 58, 55, 52, 49, 46, 43, 40}); }},
    };
    // The shared recorder is created by this call if no earlier code made it; metering must run
    // before the analyser passes levels on.
    snmRecorder& recorder = snmRecorder::sharedInstance();  // made now, it takes the levels
    recorder.startMetering();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive(); }));
    // Activating again while the recorder meters makes the analyser the spectrum's delegate, as
    // the next assertion checks.
    analyser->activate();  // and the turn gives them to the analyser
    ASSERT_EQ(sharedSpectrum().delegate(), analyser);
    for (const LevelCase& c : cases) {
        analyser->setWeighting(QString::fromLatin1(c.weighting));
        // Zeroing before every feed keeps a value left over from the previous weighting from
        // satisfying the equality check below.
        recorder.setCalibratedValue(0);
        c.feed(*analyser);
        const int shown = handOverReadoutNumber(analyser->lblFloatingRight()->text());
        EXPECT_GT(shown, 0) << c.weighting;
        // A record logs the recorder's reading: it is what the analyser shows, not a stale 0.
        EXPECT_EQ(recorder.calibratedValue(), shown) << c.weighting;
    }
}

// A stopped meter must still let the analyser show levels, while no dose or health sample is
// recorded; once metering starts, both appear.
TEST_F(AnalyserHandOver, WithoutAMeasurementTheLevelsStayInTheAnalyser)
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    // The doubles record dose updates and health exports. The health setting is stored as YES, so
    // an empty list shows that export was held back, not that it was switched off.
    RecordingRecorderReceiver doseStore;
    recorder.setMockDelegate(&doseStore);
    UserDefaults::standard().setString(QStringLiteral("YES"), QStringLiteral("SAVE_TO_HEALTH_APP_KEY"));
    auto healthStore = std::make_shared<RecordingHealthExporter>();
    RegisteredAccessor<SoundExposureExport>::set([healthStore] { return healthStore.get(); });
    analyser->setWeighting(QStringLiteral("dB-A"));
    recorder.setCalibratedValue(0);
    // The fixture never starts metering, so the first half runs with the recorder idle.
    ASSERT_FALSE(recorder.isActive()) << "the meter was stopped";

    for (int tick = 0; tick < 4; ++tick)
        analyser->dbaValue(-40);
    EXPECT_GT(handOverReadoutNumber(analyser->lblFloatingRight()->text()), 0) << "the analyser reads out";
    EXPECT_EQ(recorder.calibratedValue(), 0);
    EXPECT_TRUE(doseStore.doseUpdates.empty()) << "no dose from a stopped meter";
    EXPECT_TRUE(healthStore->levels.empty()) << "nor a health-store sample";

    // Same order as the first test: start, wait until active, then activate() so the levels are
    // handed over.
    recorder.startMetering();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recorder.isActive(); }));
    analyser->activate();
    for (int tick = 0; tick < 4; ++tick)
        analyser->dbaValue(-40);
    EXPECT_EQ(recorder.calibratedValue(), handOverReadoutNumber(analyser->lblFloatingRight()->text()));
    EXPECT_FALSE(doseStore.doseUpdates.empty()) << "a running measurement doses what the analyser reads";
    EXPECT_FALSE(healthStore->levels.empty());
    // The recorder outlives the test, so it must not keep a pointer to the local doseStore.
    recorder.setMockDelegate(nullptr);
}

// Posting "missing" true replaces the number with dashes and dims the label. Levels and weighting
// changes keep the dashes until "missing" is false and a new level arrives.
TEST_F(AnalyserHandOver, WhileNoAudioArrivesTheReadoutShowsDashesDimmed)
{
    analyser->setWeighting(QStringLiteral("dB-A"));
    analyser->dbaValue(-40);
    Label* readout = analyser->lblFloatingRight();
    const QString live = readout->text();
    ASSERT_TRUE(live.endsWith(QStringLiteral(" dB-A")));
    // The flag travels in the notification's user info under the key "missing".
    const auto postAudioMissing = [](bool missing) {
        NotificationCenter::defaultCenter().post(SAudioController::AudioMissingChangedNotification, {},
                                                 {{QStringLiteral("missing"), missing}});
    };

    postAudioMissing(true);
    EXPECT_EQ(readout->text(), QStringLiteral("-- dB-A"));
    EXPECT_LT(ViewTools::alpha(readout), 1.0);
    // A level delivered during the gap must not overwrite the dashes.
    analyser->dbaValue(-30);  // a level left over from before the gap changes nothing
    EXPECT_EQ(readout->text(), QStringLiteral("-- dB-A"));
    analyser->setWeighting(QStringLiteral("NC"));
    EXPECT_EQ(readout->text(), QStringLiteral("-- NC")) << "in the weighting chosen meanwhile";

    postAudioMissing(false);
    // Full opacity returns as soon as the notification arrives, before any new level is fed.
    EXPECT_DOUBLE_EQ(ViewTools::alpha(readout), 1.0);
    analyser->fftValues({60, 58, 55, 52, 50, 47, 44, 41, 38, 35});
    EXPECT_TRUE(readout->text().endsWith(QStringLiteral(" NC")));
    EXPECT_FALSE(readout->text().startsWith(QStringLiteral("--")));
}

// Checks that activate() reads the stored CURRENT_TYPE and OCTAVE_TYPE again and relabels the
// buttons, instead of keeping the FFT mode it had.
TEST_F(AnalyserHandOver, OptionButtonsFollowAModeTheMainScreenSwitchedTo)
{
    analyser->switchToFFTMode();
    ASSERT_TRUE(analyser->btnOctaves()->title().startsWith(QStringLiteral("SCALE"))) << qPrintable(analyser->btnOctaves()->title());
    // While the strip held the spectrum, NR switched it to full-octave bars and stored that mode.
    UserDefaults::standard().setString(QStringLiteral("octave"), QStringLiteral("CURRENT_TYPE"));
    UserDefaults::standard().setString(QStringLiteral("octaveFull"), QStringLiteral("OCTAVE_TYPE"));
    analyser->activate();
    EXPECT_TRUE(analyser->btnOctaves()->title().startsWith(QStringLiteral("OCTAVE"))) << qPrintable(analyser->btnOctaves()->title());
    EXPECT_TRUE(analyser->btnOctaves()->title().endsWith(QStringLiteral("Full"))) << qPrintable(analyser->btnOctaves()->title());
    EXPECT_TRUE(analyser->btnGraph()->title().startsWith(QStringLiteral("GRAPH"))) << qPrintable(analyser->btnGraph()->title());
    // The shared spectrum's scale type follows the stored mode as well.
    EXPECT_EQ(sharedSpectrum().scaleType(), 2);
}

TEST_F(AnalyserHandOver, TheAimIsDrawnOnlyWhileTheAnalyserHoldsTheSpectrum)
{
    UserDefaults::standard().setBool(true, QStringLiteral("AIM_ENABLED"));
    // Tears the process down so the controller below loads from the stored AIM_ENABLED alone, as
    // at a launch.
    endProcess();
    sharedSpectrum().setNeedPeakMarker(false);  // as the meter's strip shows it
    // No container owns this controller, so the test deletes it itself.
    auto* loaded = new ViewControllerSpectrum();
    loaded->view();  // loaded with the stored aim, as the main screen embeds it at launch
    // Loading takes the stored aim into the button but leaves the spectrum's marker off until
    // activate().
    EXPECT_TRUE(loaded->btnAim()->isSelected());
    EXPECT_FALSE(sharedSpectrum().spectrumView()->needPeakMarker()) << "loading puts no marker on the strip";
    loaded->activate();
    EXPECT_TRUE(sharedSpectrum().spectrumView()->needPeakMarker()) << "activated: the aim shows";
    delete loaded;
}

// Half values go to the even neighbour: 5512.5 gives 5512, 5513.5 gives 5514 and 21.5 gives 22,
// while 1000.4 rounds down to 1000 as usual.
TEST_F(AnalyserHandOver, PeakFrequencyRoundsAHalfToEven)
{
    const struct {
        float frequency;
        const char* text;
    } cases[] = {{5512.5f, "Peak: 5512Hz"}, {5513.5f, "Peak: 5514Hz"}, {1000.4f, "Peak: 1000Hz"}, {21.5f, "Peak: 22Hz"}};
    for (const auto& c : cases) {
        // A single peak entry with a frequency and a volume; the other two lists stay empty.
        analyser->maximusArray({QVariantMap{{"frequency", c.frequency}, {"volume", -20.0}}}, {}, {});
        EXPECT_EQ(analyser->lblFloatingLeft()->text(), QString::fromLatin1(c.text)) << c.frequency;
    }
}

// In dB-A the help button opens the dBA help with no badge. In NC, with a fresh feature manager,
// the badge shows, the chart help opens and the feature is marked explored. The spectrograph hides
// the button.
TEST_F(AnalyserHandOver, TheHelpButtonOpensTheChartOrTheNoiseCriterionPageWithItsBadge)
{
    analyser->switchToFFTMode();
    analyser->setWeighting(QStringLiteral("dB-A"));
    ASSERT_TRUE(analyser->btnHelp()->isVisible());
    EXPECT_TRUE(analyser->helpBadgeView()->isHidden()) << "the badge belongs to the ratings";
    QTest::mouseClick(analyser->btnHelp(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<dbaHelpVC*>(presentedHelp()); }));
    // Transitions must settle before dismissing, or the dismiss would meet a presentation still
    // running.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    presentedHelp()->dismissViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !presentedHelp(); }));

    // A new manager has not recorded the noise-criterion help as explored, so the badge appears
    // for NC.
    NewFeatureManager::setSharedInstance(std::make_unique<NewFeatureManager>(QStringLiteral("7.1")));  // the help is new
    analyser->setWeighting(QStringLiteral("NC"));
    EXPECT_TRUE(analyser->helpBadgeView()->isVisible()) << "new: shown beside the help button";
    QTest::mouseClick(analyser->btnHelp(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<snmDbChartHelpViewController*>(presentedHelp()); }));
    EXPECT_EQ(qobject_cast<snmDbChartHelpViewController*>(presentedHelp())->helpUrlState(), 3);
    // Opening the help marks the feature explored, which hides the badge right away.
    EXPECT_TRUE(analyser->helpBadgeView()->isHidden());
    EXPECT_TRUE(NewFeatureManager::sharedInstance().isFeatureExplored(QString::fromLatin1(ViewControllerSpectrum::kNoiseCriterionHelpFeature)));

    analyser->switchToSpectrographMode();
    EXPECT_TRUE(analyser->btnHelp()->isHidden()) << "no readout, no help for it";
}

TEST_F(AnalyserHandOver, TheHelpPageInFrontHasOneMenuButton)
{
    auto* help = new HelpVC();
    container->pushFrontViewController(help, false);
    ASSERT_EQ(container->frontViewController(), help);
    // Only direct children are searched, so the help page's own button, deeper in the tree, does
    // not count.
    EXPECT_TRUE(container->view()->findChildren<Button*>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
        << "the container adds no menu button of its own";
    ASSERT_TRUE(help->btnMenu()->isVisibleTo(container->view()));
    // The help page's own button is the one that must open the right menu.
    QTest::mouseClick(help->btnMenu(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return container->isRightMenuShown(); }));
}

TEST_F(AnalyserHandOver, TheInputPlankTakesARowAboveTheSpectrum)
{
    CurrentInputPlank* plank = analyser->vInputPlank();
    ASSERT_NE(plank, nullptr);
    AnalyserScreenView* s = analyser->scene();
    // The spectrum's top without the plank is kept so the test can check it is restored after
    // suppression.
    const int topWithout = s->viewForSpectrum->geometry().top();
    plank->plankView()->show();
    // The spectrum must start below the plank's bottom edge; the layout may settle after show(),
    // hence the wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return s->viewForSpectrum->geometry().top() > plank->plankView()->geometry().bottom(); }))
        << "plank " << plank->plankView()->geometry().bottom() << ", spectrum " << s->viewForSpectrum->geometry().top();
    plank->setSuppressed(true);  // the spectrograph has no plank
    EXPECT_TRUE(TestSupport::waitUntil([&] { return s->viewForSpectrum->geometry().top() == topWithout; }));
}

TEST_F(AnalyserHandOver, TheSpectrogramLeavesItsFrequencyLabelsAColumnOfTheirOwn)
{
    analyser->switchToSpectrographMode();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sharedSpectrum().sonogramScaleView()->isVisible(); }));
    const QRect scale = sharedSpectrum().sonogramScaleView()->geometry();
    const QRect plot = sharedSpectrum().spectrumView()->geometry();
    // In the spectrogram the plot starts kTickX to the right of the scale's left edge and ends at
    // the same right edge, leaving the labels their column.
    EXPECT_EQ(plot.left(), scale.left() + int(SonogramScaleLayout::kTickX)) << "the columns start at the ticks";
    EXPECT_EQ(plot.right(), scale.right());
    // Back in FFT mode the plot and the scale view share one rectangle again.
    analyser->switchToFFTMode();
    EXPECT_EQ(sharedSpectrum().spectrumView()->geometry(), sharedSpectrum().sonogramScaleView()->geometry())
        << "the plot keeps the whole area in the graph modes";
}

}  // namespace
