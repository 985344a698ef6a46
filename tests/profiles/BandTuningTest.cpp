// Band sliders and the tuning view: positions, titles, and what reaches the measurement chain.
#include <gtest/gtest.h>

#include <QTest>

#include "ProfileTestSupport.h"
#include "engine/recorder/snmRecorder.h"
#include "profiles/BandsCustomSwitch.h"
#include "profiles/BandsTuneView.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/VerticalSlider.h"

namespace {

using namespace ProfileTestSupport;

// Every whole correction from -30 to 30 maps to a position within [0, 1] and back to the same
// value; the spot checks 0 → -30, 0.5 → 0 and 1 → 30 fit position = (correction + 30) / 60.
TEST(BandSlider, EveryWholeCorrectionRoundTripsThroughItsSliderPosition)
{
    for (int correction = -30; correction <= 30; ++correction) {
        const double position = BandSliderView::positionForCorrection(correction);
        EXPECT_GE(position, 0.0);
        EXPECT_LE(position, 1.0);
        EXPECT_EQ(BandSliderView::correctionForPosition(position), correction) << correction;
    }
    EXPECT_EQ(BandSliderView::correctionForPosition(0.0), -30);
    EXPECT_EQ(BandSliderView::correctionForPosition(0.5), 0);
    EXPECT_EQ(BandSliderView::correctionForPosition(1.0), 30);
    // 30.6 / 60 = 0.51 means +0.6 dB and 29.4 / 60 means -0.6 dB; both give 0, so the conversion
    // truncates toward zero rather than flooring, which would give -1 for the second.
    EXPECT_EQ(BandSliderView::correctionForPosition(30.6 / 60), 0) << "0.6 dB is truncated";
    EXPECT_EQ(BandSliderView::correctionForPosition(29.4 / 60), 0) << "-0.6 dB is truncated toward zero";
}

TEST(BandSlider, TitlesAndCorrectionTexts)
{
    // Below 1000 the frequency is printed whole; from 1000 it is printed in k with a comma
    // decimal. 2599 gives "2,5k", so the tenth is cut off rather than rounded, and 16000 gives
    // "16k" with no ",0".
    const std::pair<qint64, const char*> titles[] = {{30, "30"},   {125, "125"}, {999, "999"},  {1000, "1k"},
                                                     {1500, "1,5k"}, {2500, "2,5k"}, {2599, "2,5k"}, {16000, "16k"},
                                                     {20000, "20k"}};
    for (const auto& [frequency, title] : titles)
        EXPECT_EQ(BandSliderView::titleForFrequency(frequency), title) << frequency;
    // Positive corrections carry a plus sign, zero carries none, and negative ones keep their
    // minus sign.
    EXPECT_EQ(BandSliderView::fixValueText(5), "+5");
    EXPECT_EQ(BandSliderView::fixValueText(0), "0");
    EXPECT_EQ(BandSliderView::fixValueText(-12), "-12");
    EXPECT_EQ(MainBandSliderView(std::make_shared<MainGainTuneModel>()).titleText(), "GAIN");
}

// Each test gets a 375 × 320 tuning view, already shown, over the scripted service and spectrum
// set up by ServiceTest.
class TuneView : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        view.resize(375, 320);
        view.show();
    }

    /// Moves `slider` as a drag would: a new position and the slider's change signal.
    static void drag(BandSliderView* slider, int correction)
    {
        // The view reacts through valueChanged, so the signal is emitted by hand after the
        // position is set, taking the same path as a user drag.
        slider->slider()->setValue(BandSliderView::positionForCorrection(correction));
        emit slider->slider()->valueChanged();
    }

    BandsTuneView view;
};

TEST_F(TuneView, ShowingABandListAppliesItOnceClampedToTheTrack)
{
    // The first of the 11 bands asks for +40, beyond the ±30 track, and the main gain is 2.
    const auto profile = tunedProfile(1, "p", headsetInput(), {40, 0, 0, 0, 0, 0, 0, 0, 0, 0, -3}, 2);
    view.setBands(profile->tuneBands(), profile->mainGain());
    ASSERT_EQ(view.bandSliders().size(), 11);
    ASSERT_TRUE(view.mainGainView());
    EXPECT_EQ(view.bandSliders().first()->lblFixValue()->text(), "+30");
    // Clamping writes back into the band model as well as the label, so +40 is stored as 30.
    EXPECT_EQ(profile->tuneBands().first()->fixValue(), 30) << "the band takes the end of the track";
    EXPECT_EQ(view.bandSliders().last()->lblFixValue()->text(), "-3");
    EXPECT_EQ(view.bandSliders()[6]->lblTitle()->text(), "2k");
    // setBands installs the calibration exactly once, with the profile's own values, and passes
    // the gain of 2 separately.
    ASSERT_EQ(spectrum.calibrations.size(), 1);
    EXPECT_EQ(spectrum.calibrations.last(), profile->calibrationValues());
    EXPECT_EQ(spectrum.mainGainDb, 2);
    EXPECT_GE(view.bandSliders().first()->width(), BandsTuneView::kMinBandWidth) << "the row scrolls";
}

TEST_F(TuneView, EachSliderMoveInstallsTheWholeCurveAndGain)
{
    const auto profile = tunedProfile(1, "p", headsetInput(), {}, 0);
    view.setBands(profile->tuneBands(), profile->mainGain());
    // A gain move to 4 leaves the band curve as it was but still reinstalls it, and it sets both
    // the spectrum gain and the main gain band.
    drag(view.mainGainView(), 4);
    EXPECT_EQ(spectrum.calibrations.last(), profile->calibrationValues()) << "the band curve is unchanged";
    EXPECT_EQ(spectrum.mainGainDb, 4);
    EXPECT_EQ(view.mainGainBand()->fixValue(), 4);

    // A band move to -7 updates the model, the "volume" entry of that band's calibration point and
    // the label, while the applied main gain stays at the 4 set above.
    drag(view.bandSliders()[2], -7);
    EXPECT_EQ(profile->tuneBands()[2]->fixValue(), -7);
    EXPECT_EQ(spectrum.calibrations.last()[2].toMap()["volume"].toLongLong(), -7);
    EXPECT_EQ(view.bandSliders()[2]->lblFixValue()->text(), "-7");
    EXPECT_EQ(InputProfilesService::sharedService().appliedMainGain(), 4);
}

TEST_F(TuneView, TheArrowKeysMoveABandByOneDecibelAsADragDoes)
{
    const auto profile = tunedProfile(1, "p", headsetInput(), {}, 0);
    view.setBands(profile->tuneBands(), profile->mainGain());
    BandSliderView* band = view.bandSliders()[3];
    const struct {
        Qt::Key key;
        int correction;
        const char* text;
    } presses[] = {{Qt::Key_Up, 1, "+1"}, {Qt::Key_Up, 2, "+2"}, {Qt::Key_Down, 1, "+1"}, {Qt::Key_PageDown, -4, "-4"},
                   {Qt::Key_End, 30, "+30"}, {Qt::Key_Home, -30, "-30"}};
    for (const auto& press : presses) {
        QTest::keyClick(band->slider(), press.key);
        EXPECT_EQ(profile->tuneBands()[3]->fixValue(), press.correction) << press.text;
        EXPECT_EQ(band->lblFixValue()->text(), QLatin1String(press.text));
        // Every key press reaches the calibration chain, just as a drag does.
        EXPECT_EQ(spectrum.calibrations.last()[3].toMap()["volume"].toLongLong(), press.correction) << "the chain hears it";
    }
}

TEST_F(TuneView, LiveLevelsFillTheFirstTenBandsOnlyWhileShown)
{
    const auto profile = tunedProfile(1, "p", headsetInput(), {}, 0);
    // The profile is given no main gain, yet the view still creates a main gain band.
    view.setBands(profile->tuneBands(), nullptr);
    ASSERT_TRUE(view.mainGainBand()) << "a main gain is made for a profile without one";

    view.updateCurrentValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // While the value fields are hidden, updates leave the labels at their initial "0".
    EXPECT_EQ(view.bandSliders()[0]->lblCurrentValue()->text(), "0") << "hidden labels keep their text";

    view.setValuesFieldsIsHidden(false);
    // Ten levels fill bands 0 to 9 in order; the 11th band has no level and keeps "0".
    view.updateCurrentValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(view.bandSliders()[0]->lblCurrentValue()->text(), "1");
    EXPECT_EQ(view.bandSliders()[9]->lblCurrentValue()->text(), "10");
    EXPECT_EQ(view.bandSliders()[10]->lblCurrentValue()->text(), "0") << "the 20 kHz band has no live level";

    view.setSlidersEnabled(false);
    // Disabling the sliders applies to every band slider.
    for (BandSliderView* slider : view.bandSliders())
        EXPECT_FALSE(slider->isEnabled());
}

TEST_F(TuneView, AnEmptyBandListShowsNothingAndAppliesNothing)
{
    // An empty band list shows no main gain view even when a gain model is given, and it installs
    // no calibration at all.
    view.setBands({}, std::make_shared<MainGainTuneModel>(3));
    EXPECT_TRUE(view.bandSliders().isEmpty());
    EXPECT_FALSE(view.mainGainView());
    EXPECT_TRUE(spectrum.calibrations.isEmpty());
}

// The band-count switch: its own labels over the three positions, the settled one white, and
// they follow a tap like any switch's.
TEST(BandsSwitch, LabelsTheThreePositionsWithBandCountsAndFollowsTheThumb)
{
    BandsCustomSwitch control;
    control.resize(150, 30);
    control.show();
    const QColor grey(186, 186, 195);
    // The three positions are labelled 8, 16 and 32; only the settled one, the first at start, is
    // white and the others are grey (186, 186, 195).
    for (const auto& [state, text] : {std::pair{SwitchState::first, "8"}, std::pair{SwitchState::second, "16"},
                                      std::pair{SwitchState::third, "32"}}) {
        const Label* label = control.positionLabel(state);
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->font().family(), AppFonts::namedFont(QStringLiteral("HelveticaNeue-Medium"), 13).family());
        // Each label takes the thumb's size at its position point, shifted down by 1.
        EXPECT_EQ(label->geometry(), QRectF(control.positionPoint(state) + QPointF(0, 1), control.currentThumbSize()).toRect());
        EXPECT_EQ(label->textColor().resolved(), state == SwitchState::first ? QColor(Qt::white) : grey) << text;
    }

    // A press and release at x = 140 of the 150-wide control lands on the third position.
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(140, 15));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(140, 15));
    // The label colours are read only after the thumb animation ends, when the third label has
    // turned white and the first grey.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !control.isAnimating(); }));
    EXPECT_EQ(control.switchState(), SwitchState::third);
    EXPECT_EQ(control.positionLabel(SwitchState::third)->textColor().resolved(), QColor(Qt::white));
    EXPECT_EQ(control.positionLabel(SwitchState::first)->textColor().resolved(), grey);
    EXPECT_TRUE(control.grab().save(ScreenTestSupport::grabPath(QStringLiteral("profiles-bands-switch.png"))));
}

}  // namespace
