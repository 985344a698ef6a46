/*
 * Drives the custom controls with real mouse and key events on shown widgets and checks their
 * geometry, values, signals and colours. Expected positions are computed from each widget's size.
 * The switch fixture waits until its spring animation stops, then runs the loop a little longer so
 * queued updates land before any check. The swipe-bar fixture adds two titled buttons and
 * processes events once before any tap.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>

#include <algorithm>

#include "platform/views/KeyboardActivation.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/CustomSwitch.h"
#include "ui/GMPlayButton.h"
#include "ui/GMSelectTintButton.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/PBSwipeBar.h"
#include "ui/RoundRectBorderButton.h"
#include "ui/VerticalSlider.h"

namespace {

// A click height and the value it must give on a slider 200 pixels tall.
struct SliderCase {
    int clickY;
    double expected;
};

class SliderClick : public testing::TestWithParam<SliderCase> {};

TEST_P(SliderClick, SetsTheValueForThePositionAndAlwaysSignals)
{
    VerticalSlider slider;
    slider.resize(40, 200);
    slider.show();
    QSignalSpy changed(&slider, &VerticalSlider::valueChanged);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(20, GetParam().clickY));
    EXPECT_NEAR(slider.value(), GetParam().expected, 1e-9);
    EXPECT_EQ(changed.count(), 1);
}

// The track runs from 184 (value 0) up to 16 (value 1), so value = (184 - y) / 168: y = 58 gives
// 126 / 168 = 0.75 and y = 100 gives 0.5. Clicks past either end clamp, y = 5 to 1 and y = 195 to
// 0, while y = 184, exactly 0, leaves the starting 0.5 and still emits one valueChanged.
INSTANTIATE_TEST_SUITE_P(Positions, SliderClick,
                         testing::Values(SliderCase{58, 0.75}, SliderCase{100, 0.5}, SliderCase{5, 1.0},
                                         SliderCase{195, 0.0}, SliderCase{184, 0.5} /* exactly 0: ignored */));

TEST(VerticalSlider, MapsValuesToThumbPositionsAndClampsFromCode)
{
    VerticalSlider slider;
    slider.resize(40, 200);
    slider.show();
    // The 32-pixel thumb keeps its centre 16 pixels from either end; at the starting value 0.5 the
    // centre is at 100, so its top is 84, and across the width of 40 its left is 4.
    EXPECT_EQ(slider.thumbOffset(), 16);
    EXPECT_EQ(slider.thumbRect(), QRectF(4, 84, 32, 32));
    EXPECT_EQ(slider.positionForValue(0), 184);
    EXPECT_EQ(slider.positionForValue(1), 16);
    // A value above 1 set from code is clamped to 1, not refused.
    slider.setValue(2);
    EXPECT_EQ(slider.value(), 1);
    EXPECT_EQ(slider.thumbRect().center().y(), 16);
}

TEST(VerticalSlider, LeavesTheValueWhenTheTrackHasNoLength)
{
    VerticalSlider slider;
    slider.resize(40, 32);  // no taller than the thumb
    slider.show();
    QSignalSpy changed(&slider, &VerticalSlider::valueChanged);
    // At 32 pixels tall the track runs from 16 to 16 and has no length, so the value stays at 0.5,
    // though valueChanged is still sent once.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(slider.value(), 0.5);
    EXPECT_EQ(changed.count(), 1);
}

struct SliderKeyCase {
    Qt::Key key;
    double expected;  // from 0.5 with a step of 0.1
};

class SliderKey : public testing::TestWithParam<SliderKeyCase> {};

TEST_P(SliderKey, MovesTheValueByItsStepAndSignalsAsADragDoes)
{
    QWidget window;
    window.resize(120, 240);
    auto* before = new Button(&window);  // Tab comes from here
    before->setGeometry(0, 0, 40, 20);
    auto* slider = new VerticalSlider(&window);
    slider->setGeometry(40, 20, 40, 200);
    slider->setStep(0.1);
    slider->setValue(0.5);
    window.show();
    window.activateWindow();
    // Focus changes and key events need an active window, so the test waits for activation before
    // moving focus.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == &window; }));
    before->setFocus(Qt::OtherFocusReason);
    // Reaching the slider by Tab, not by setFocus, makes the focus come from the keyboard, which
    // is what shows the ring.
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), slider) << "Tab reaches the slider";
    EXPECT_TRUE(KeyboardActivation::isFocusRingShown(slider));

    QSignalSpy changed(slider, &VerticalSlider::valueChanged);
    QTest::keyClick(slider, GetParam().key);
    EXPECT_NEAR(slider->value(), GetParam().expected, 1e-9);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_NEAR(slider->thumbRect().center().y(), slider->positionForValue(GetParam().expected), 1e-9) << "the thumb follows";
}

// From 0.5 with a step of 0.1 the arrows move one step, while PageUp and End jump to 1 and
// PageDown and Home jump to 0.
INSTANTIATE_TEST_SUITE_P(Keys, SliderKey,
                         testing::Values(SliderKeyCase{Qt::Key_Up, 0.6}, SliderKeyCase{Qt::Key_Down, 0.4},
                                         SliderKeyCase{Qt::Key_PageUp, 1.0}, SliderKeyCase{Qt::Key_PageDown, 0.0},
                                         SliderKeyCase{Qt::Key_Home, 0.0}, SliderKeyCase{Qt::Key_End, 1.0}));

TEST(VerticalSlider, TheFocusRingIsDrawnWhileTheKeyboardHoldsIt)
{
    QWidget window;
    window.resize(120, 240);
    auto* other = new Button(&window);
    other->setGeometry(0, 0, 40, 20);
    auto* slider = new VerticalSlider(&window);
    slider->setGeometry(40, 20, 40, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::activeWindow() == &window; }));
    // Focus sits on the other button first, so the grab taken next shows the slider without a
    // ring.
    other->setFocus(Qt::TabFocusReason);
    const QImage unfocused = window.grab(slider->geometry()).toImage();
    slider->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(KeyboardActivation::isFocusRingShown(slider));
    EXPECT_NE(window.grab(slider->geometry()).toImage(), unfocused) << "the ring shows on screen";
    // Tab moves keyboard focus away from the slider, which must hide the ring again.
    QTest::keyClick(slider, Qt::Key_Tab);
    EXPECT_FALSE(KeyboardActivation::isFocusRingShown(slider));
}

// Refuses only the third position, so a drag there can be turned back.
class RefusingDelegate : public CustomSwitchDelegate {
public:
    bool shouldSelectToState(SwitchState state) override { return state != SwitchState::third; }
};

struct SwitchFixture : testing::Test {
    SwitchFixture()
    {
        control.resize(150, 30);
        control.show();
    }
    // Waits for the animation to end, then runs the loop 50 ms more so whatever its end queued is
    // handled before the checks.
    void waitSettled()
    {
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !control.isAnimating(); }));
        TestSupport::spin(50);
    }
    CustomSwitch control;
};

TEST_F(SwitchFixture, AutomaticThumbGeometry)
{
    // On 150 by 30 the thumb keeps a 2-pixel margin: 26 high and 48 wide, so the third position's
    // left edge is 150 - 48 - 2 = 100.
    EXPECT_EQ(control.currentThumbSize(), QSizeF(48, 26));
    EXPECT_EQ(control.thumbFrame(), QRectF(2, 2, 48, 26));
    EXPECT_EQ(control.positionPoint(SwitchState::third), QPointF(150 - 48 - 2, 2));
}

TEST_F(SwitchFixture, ATapOnTheRightSettlesThereWithOneValueChanged)
{
    QSignalSpy changed(&control, &CustomSwitch::valueChanged);
    // x = 140 lies in the right third of 150, so a press and release there choose the third
    // position.
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(140, 15));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(140, 15));
    waitSettled();
    EXPECT_EQ(control.switchState(), SwitchState::third);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control.trackColor(), control.onTintColor());
    EXPECT_EQ(control.thumbFrame().topLeft(), control.positionPoint(SwitchState::third));
    EXPECT_EQ(control.positionLabel(SwitchState::third)->textColor().resolved(), QColor(Qt::white));
}

TEST_F(SwitchFixture, ADragThatReturnsBeforeLiftingChangesNothing)
{
    QSignalSpy changed(&control, &CustomSwitch::valueChanged);
    QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(10, 15));
    // Moves are sent with the left button held: x = 75 is in the middle third and shows as the
    // intermediate state, and going back to x = 10 before release ends at first with no signal.
    QMouseEvent toMiddle(QEvent::MouseMove, QPointF(75, 15), QPointF(75, 15), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&control, &toMiddle);
    EXPECT_EQ(control.intermediateState(), SwitchState::second);
    QMouseEvent back(QEvent::MouseMove, QPointF(10, 15), QPointF(10, 15), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&control, &back);
    QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(10, 15));
    waitSettled();
    EXPECT_EQ(control.switchState(), SwitchState::first);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SwitchFixture, ARefusedPositionReturnsToFirstWithOneValueChanged)
{
    RefusingDelegate refusing;
    control.setDelegate(&refusing);
    // Run from first and from second: either way a drag to the refused third ends at first with
    // one valueChanged, even when it started there.
    for (const SwitchState start : {SwitchState::first, SwitchState::second}) {
        control.setSwitchState(start);
        control.setIntermediateState(start);
        QSignalSpy changed(&control, &CustomSwitch::valueChanged);
        QTest::mousePress(&control, Qt::LeftButton, {}, QPoint(75, 15));
        QMouseEvent drag(QEvent::MouseMove, QPointF(140, 15), QPointF(140, 15), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&control, &drag);
        QTest::mouseRelease(&control, Qt::LeftButton, {}, QPoint(140, 15));
        waitSettled();
        EXPECT_EQ(control.switchState(), SwitchState::first);
        EXPECT_EQ(changed.count(), 1);
    }
}

TEST_F(SwitchFixture, QuickTapsRunOneSpringAtATimeAndTheThumbSettlesOnTheLastTap)
{
    // Springs under way on the switch; stopped ones may still wait for their deletion.
    const auto runningSprings = [this] {
        // Counts only running animations, because stopped ones can remain children until they are
        // deleted.
        const QList<QVariantAnimation*> springs = control.findChildren<QVariantAnimation*>();
        return std::count_if(springs.begin(), springs.end(),
                             [](const QVariantAnimation* spring) { return spring->state() == QAbstractAnimation::Running; });
    };
    QSignalSpy changed(&control, &CustomSwitch::valueChanged);
    // Taps sent one after the other without returning to the event loop: each lands while the
    // springs of the taps before it are still running.
    for (const int x : {140, 75, 140}) {
        QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(x, 15));
        // Each tap must stop the spring before it before starting its own, so exactly one runs
        // right after every tap.
        EXPECT_EQ(runningSprings(), 1) << "after the tap at x = " << x;
    }
    qsizetype mostAtOnce = 0;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // Sampled on every loop turn while waiting, to catch any moment when two springs run at
        // once.
        mostAtOnce = std::max(mostAtOnce, runningSprings());
        return !control.isAnimating();
    }));
    EXPECT_EQ(mostAtOnce, 1) << "the settling spring replaces nothing that still runs";
    EXPECT_EQ(control.switchState(), SwitchState::third);
    // Only the last tap at 140 settles, so the state changes once, to third, and the middle label
    // is back in its resting grey.
    EXPECT_EQ(changed.count(), 1) << "the superseded taps settle nothing";
    EXPECT_EQ(control.thumbFrame(), QRectF(control.positionPoint(SwitchState::third), control.currentThumbSize()));
    EXPECT_EQ(control.positionLabel(SwitchState::third)->textColor().resolved(), QColor(Qt::white));
    EXPECT_EQ(control.positionLabel(SwitchState::second)->textColor().resolved(), QColor(186, 186, 195));
    EXPECT_EQ(control.trackColor(), control.onTintColor());
}

TEST(CustomSwitch, MapsPointerPositionsAndClampsCornerFractions)
{
    CustomSwitch control;
    control.resize(100, 30);
    // At width 100 the thirds split near 33.3 and 66.7: 33 is first, 66 second, 67 third, and
    // positions outside the widget clamp to the nearer end.
    EXPECT_EQ(control.stateForX(33), SwitchState::first);
    EXPECT_EQ(control.stateForX(66), SwitchState::second);
    EXPECT_EQ(control.stateForX(67), SwitchState::third);
    EXPECT_EQ(control.stateForX(-20), SwitchState::first);
    EXPECT_EQ(control.stateForX(500), SwitchState::third);
    // Values above 0.5 and negative ones both end as 0.5, while 0.2 is kept.
    control.setCornerRadius(0.8);
    EXPECT_EQ(control.cornerRadius(), 0.5);
    control.setCornerRadius(-1);
    EXPECT_EQ(control.cornerRadius(), 0.5);
    control.setCornerRadius(0.2);
    EXPECT_EQ(control.cornerRadius(), 0.2);
    // Raw values 0 to 2 name the three states; 3 answers an empty optional.
    EXPECT_FALSE(switchStateFromRawValue(3));
    EXPECT_EQ(switchStateFromRawValue(2), SwitchState::third);
}

struct SwipeFixture : testing::Test {
    SwipeFixture()
    {
        bar.resize(300, 44);
        for (const char* title : {"Photo", "Video"}) {
            auto* button = new Button;
            button->setTitle(title);
            bar.addButton(button);
        }
        bar.show();
        QCoreApplication::processEvents();
    }
    // Buttons in the order they were added: 0 is Photo and 1 is Video.
    QAbstractButton* button(int index) { return bar.buttons().at(index); }
    PBSwipeBar bar;
};

TEST_F(SwipeFixture, ATapSelectsCentresAndReachesTheOwner)
{
    bool ownerSawIt = false;
    QObject::connect(button(1), &QAbstractButton::clicked, [&] { ownerSawIt = true; });
    QTest::mouseClick(button(1), Qt::LeftButton);
    EXPECT_TRUE(button(1)->isChecked());
    EXPECT_FALSE(button(0)->isChecked());
    EXPECT_TRUE(static_cast<Button*>(button(1))->isSelected()) << "the chosen button shows as selected";
    EXPECT_FALSE(static_cast<Button*>(button(0))->isSelected());
    EXPECT_TRUE(ownerSawIt);
    // The centring scroll is animated, so the offset is polled until it equals the second button's
    // offset.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return bar.contentOffset() == bar.contentOffsetOfItem(1); }));
}

TEST_F(SwipeFixture, TapsInARowWhileTheScrollRunsAndAfterItEnded)
{
    // The scroll animation deletes itself when it stops; the next tap must not reach for it.
    QTest::mouseClick(button(1), Qt::LeftButton);
    QTest::mouseClick(button(0), Qt::LeftButton);  // while the first scroll runs
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bar.contentOffset() == bar.contentOffsetOfItem(0); }));
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, QPoint(2, 5));  // after it ended
    QTest::mouseClick(button(1), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bar.contentOffset() == bar.contentOffsetOfItem(1); }));
    EXPECT_TRUE(button(1)->isChecked());
}

TEST_F(SwipeFixture, APlainClickOnTheStripSendsNothing)
{
    QTest::mouseClick(button(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bar.contentOffset() == bar.contentOffsetOfItem(0); }));
    // Connected only after the first button is centred, so only a click sent by the strip click
    // below would count.
    int clicks = 0;
    for (QAbstractButton* b : bar.buttons())
        QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(bar.viewport(), Qt::LeftButton, {}, QPoint(2, 5));
    EXPECT_EQ(clicks, 0) << "the centred button's action is not sent again";
}

TEST_F(SwipeFixture, PointsInTheGapBelongToTheNearerButton)
{
    const QRect first = button(0)->geometry();
    // The gap starts one pixel past the first button's right edge; a point 10 pixels into it from
    // either side goes to the closer button, and a point a whole spacing left of the bar's start
    // goes to none.
    const double gapStart = first.right() + 1;
    EXPECT_EQ(bar.buttonWithPoint({gapStart + 10, 5}), button(0));
    EXPECT_EQ(bar.buttonWithPoint({gapStart + PBSwipeBar::kSpacing - 10, 5}), button(1));
    EXPECT_EQ(bar.buttonWithPoint({-PBSwipeBar::kSpacing, 5}), nullptr);
}

TEST_F(SwipeFixture, SwipesSnapToTheButtonUnderTheMiddle)
{
    const double second = bar.contentOffsetOfItem(1);
    // Targets 12 pixels either side of the second button's offset snap to it; one button width
    // plus the spacing further lies past the last button and is answered unchanged.
    EXPECT_EQ(bar.snappedTargetOffset(second - 12), second);   // a fling that falls short
    EXPECT_EQ(bar.snappedTargetOffset(second + 12), second);   // and one that overshoots
    const double beyond = second + button(1)->width() + PBSwipeBar::kSpacing;
    EXPECT_EQ(bar.snappedTargetOffset(beyond), beyond);        // between nothing: kept
}

TEST(GMPlayButton, DrawsCirclesOrRoundedSquaresBySelection)
{
    GMPlayButton play;
    const QRectF bounds(0, 0, 40, 40);
    // For 40-pixel bounds the unselected outline is 40 wide and the fill 30; selected, both shrink
    // by 4, to 36 and 26.
    EXPECT_EQ(play.outlinePath(bounds).boundingRect().width(), 40);
    EXPECT_EQ(play.fillPath(bounds).boundingRect().width(), 30);
    play.setSelected(true);
    EXPECT_EQ(play.outlinePath(bounds).boundingRect().width(), 36);
    EXPECT_EQ(play.fillPath(bounds).boundingRect().width(), 26);
}

TEST(PBStyledButton, RoundFollowsTheHeightAndTheBorderFallsBackToTheBackground)
{
    PBStyledButton button;
    button.setRound(true);
    button.resize(120, 44);
    // A round button's radius is half its height and follows resizes: 44 gives 22, then 30 gives
    // 15.
    EXPECT_EQ(button.styledCorners().cornerRadius, 22);
    EXPECT_TRUE(button.styledCorners().clipsToBounds());
    button.resize(120, 30);
    EXPECT_EQ(button.styledCorners().cornerRadius, 15);

    PBStyledButton bordered;
    bordered.resize(100, 40);
    bordered.setBorderWidth(2);
    bordered.setBackgroundColor(QColor(10, 200, 30));
    QImage image(100, 40, QImage::Format_ARGB32);
    image.fill(Qt::black);
    bordered.render(&image);
    // With a border width but no border colour, the pixel on the left edge at x = 0 is painted in
    // the background colour.
    EXPECT_EQ(QColor(image.pixel(0, 20)), QColor(10, 200, 30));
}

TEST(GMSelectTintButton, KeepsTheTintWhenTheStateHasNone)
{
    GMSelectTintButton button;
    button.setSelectedTintColor(QColor(Qt::red));
    button.setTintColor(QColor(Qt::blue));
    button.setSelected(true);
    // The tint set by setTintColor does not return on deselection: red is expected in both states.
    EXPECT_EQ(button.tintColor().resolved(), QColor(Qt::red));
    button.setSelected(false);
    EXPECT_EQ(button.tintColor().resolved(), QColor(Qt::red));
}

TEST(RoundRectBorderButton, TogglesBetweenActiveAndInactiveLooks)
{
    RoundRectBorderButton card;
    card.resize(100, 120);
    // While active the title shows in capitals and the border is transparent.
    card.setText("Concert");
    card.setIsActive(true);
    EXPECT_EQ(card.backgroundColor().resolved(), QColor(225, 61, 75));
    EXPECT_EQ(card.textLabel()->textColor().resolved(), QColor(Qt::white));
    EXPECT_EQ(card.textLabel()->text(), "CONCERT");
    EXPECT_EQ(card.borderColor().resolved(), QColor(Qt::transparent));
    card.setIsActive(false);
    EXPECT_EQ(card.textLabel()->textColor().resolved(), QColor(211, 211, 220));
    EXPECT_EQ(card.borderColor().resolved(), QColor(44, 44, 52));
    // The 40-pixel icon is centred across the 100-pixel width, at x = (100 - 40) / 2 = 30, and 10
    // pixels from the top.
    EXPECT_EQ(card.iconView()->geometry(), QRect(30, 10, 40, 40));
}

TEST(RoundRectBorderButton, TheRoundOutlineFollowsTheSizeTheCardGetsLater)
{
    QWidget parent;
    auto* card = new RoundRectBorderButton(&parent);  // made before it has its size
    card->setRound(true);
    card->setIsActive(true);
    card->resize(90, 60);
    // Made round before it had a size, the card takes its radius from the later resize: 60 / 2 =
    // 30.
    EXPECT_EQ(card->cornerRadius(), 30);
    QImage image(90, 60, QImage::Format_ARGB32);
    image.fill(Qt::black);
    card->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // the card alone, no window fill
    EXPECT_EQ(QColor(image.pixel(45, 30)), QColor(225, 61, 75)) << "inside";
    // With a radius of 30, (6, 6) lies outside the corner curve, so the black fill shows; (45, 1)
    // lies on the straight top edge, inside the card.
    EXPECT_EQ(QColor(image.pixel(6, 6)), QColor(Qt::black)) << "the corner is cut by a radius of half the height";
    EXPECT_EQ(QColor(image.pixel(45, 1)), QColor(225, 61, 75)) << "the straight top edge stays";
    card->setCornerRadius(8);
    EXPECT_EQ(card->cornerRadius(), 8) << "a radius set by the owner is kept";
}

}  // namespace
