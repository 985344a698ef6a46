// The property animator: running to the end, scrubbing, reversing, and the newest animation of
// a property winning over an older one; and the timing curves it runs on.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "platform/views/ViewTools.h"
#include "platform/views/ViewPropertyAnimator.h"

namespace {

using Position = ViewPropertyAnimator::Position;

// Both tweens must land exactly on their targets, and the completion must report End rather than
// Start.
TEST(ViewPropertyAnimator, RunsEveryTweenToItsEndAndReportsTheEnd)
{
    QWidget view;
    view.setGeometry(0, 0, 100, 100);
    std::optional<Position> reached;
    // A short duration of 0.1 keeps the wait below brief; easeInOut does not change where the
    // tweens finish.
    ViewPropertyAnimator animator(0.1, TimingCurve::easeInOut());
    animator.addFrameAnimation(&view, QRect(50, 60, 10, 20));
    animator.addAlphaAnimation(&view, 0.25);
    animator.addCompletion([&](Position p) { reached = p; });
    animator.startAnimation();
    // waitUntil polls until the completion has stored a position, and ASSERT stops the test if it
    // never does, so the dereference below always has a value.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reached.has_value(); }));
    EXPECT_EQ(*reached, Position::End);
    EXPECT_EQ(view.geometry(), QRect(50, 60, 10, 20));
    EXPECT_DOUBLE_EQ(ViewTools::alpha(&view), 0.25);
}

TEST(ViewPropertyAnimator, ScrubbingMovesTweensLinearlyWhateverTheCurve)
{
    QWidget view;
    view.setGeometry(0, 0, 100, 100);
    ViewPropertyAnimator animator(1.0, TimingCurve::easeOut());
    animator.addFrameAnimation(&view, QRect(0, 200, 100, 100));
    // Scrubbing to 0.25 of a 0-to-200 move puts the top at 0.25 × 200 = 50 even though easeOut
    // would be further along at that point; the animator becomes Active without running.
    animator.setFractionComplete(0.25);
    EXPECT_EQ(view.geometry().top(), 50);
    EXPECT_EQ(animator.state(), ViewPropertyAnimator::State::Active);
    EXPECT_FALSE(animator.isRunning());
}

TEST(ViewPropertyAnimator, AReversedContinuationEndsAtTheStart)
{
    QWidget view;
    view.setGeometry(0, 0, 100, 100);
    std::optional<Position> reached;
    ViewPropertyAnimator animator(1.0, TimingCurve::linear());
    animator.addFrameAnimation(&view, QRect(0, 200, 100, 100));
    animator.addCompletion([&](Position p) { reached = p; });
    // At 0.6 the top stands at 120; reversing and then continuing runs it back down, so the
    // completion gets Start and the top returns to 0.
    animator.setFractionComplete(0.6);
    animator.setReversed(true);
    animator.continueAnimation(0.05);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reached.has_value(); }));
    EXPECT_EQ(*reached, Position::Start);
    EXPECT_EQ(view.geometry().top(), 0);
}

TEST(ViewPropertyAnimator, TheNewestAnimationOfAPropertyEndsTheOlderWhereItStands)
{
    QWidget view;
    view.setGeometry(0, 0, 100, 100);
    std::optional<bool> olderFinished;
    bool newerFinished = false;
    ViewPropertyAnimator::animate(
        10.0, 0, TimingCurve::linear(), [&](ViewPropertyAnimator& a) { a.addFrameAnimation(&view, QRect(0, 500, 100, 100)); },
        [&](bool finished) { olderFinished = finished; });
    // The older animation runs for 10.0, so after this spin it is still in progress when the newer
    // one starts.
    TestSupport::spin(30);
    ViewPropertyAnimator::animate(
        0.05, 0, TimingCurve::linear(), [&](ViewPropertyAnimator& a) { a.addFrameAnimation(&view, QRect(0, 0, 100, 100)); },
        [&](bool finished) { newerFinished = finished; });
    // The older completion is checked straight after the second animate returns, without waiting,
    // so the newer animation of the same frame ends the older one synchronously with false.
    ASSERT_TRUE(olderFinished.has_value());
    EXPECT_FALSE(*olderFinished);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return newerFinished; }));
    EXPECT_EQ(view.geometry().top(), 0);
}

TEST(ViewPropertyAnimator, AnAlphaBelowOnePercentLetsClicksThrough)
{
    QWidget view;
    // An alpha of 0.0 makes the view transparent for mouse events, 0.5 clears that again, and 1.0
    // leaves no graphics effect on the view.
    ViewTools::setAlpha(&view, 0.0);
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    ViewTools::setAlpha(&view, 0.5);
    EXPECT_FALSE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_DOUBLE_EQ(ViewTools::alpha(&view), 0.5);
    ViewTools::setAlpha(&view, 1.0);
    EXPECT_EQ(view.graphicsEffect(), nullptr) << "an opaque view carries no effect";
}

TEST(TimingCurve, EveryCurveRunsFromZeroToOne)
{
    for (const auto& [name, curve] : std::vector<std::pair<const char*, TimingFunction>>{
             {"linear", TimingCurve::linear()},
             {"easeIn", TimingCurve::easeIn()},
             {"easeOut", TimingCurve::easeOut()},
             {"easeInOut", TimingCurve::easeInOut()},
             {"spring", TimingCurve::spring(0.8, 0.3)}}) {
        // Every curve, including the spring, maps 0 to 0 and 1 to 1 within 1e-9.
        EXPECT_NEAR(curve(0.0), 0.0, 1e-9) << name;
        EXPECT_NEAR(curve(1.0), 1.0, 1e-9) << name;
    }
}

TEST(TimingCurve, EaseOutLeadsAndEaseInLags)
{
    // At 0.3, easeOut is already past 0.3 and easeIn is behind it, while easeInOut gives 0.5 at
    // the midpoint within 1e-6.
    EXPECT_GT(TimingCurve::easeOut()(0.3), 0.3);
    EXPECT_LT(TimingCurve::easeIn()(0.3), 0.3);
    EXPECT_NEAR(TimingCurve::easeInOut()(0.5), 0.5, 1e-6);
}

TEST(TimingCurve, AnUnderDampedSpringOvershoots)
{
    // Sampling 101 points from 0 to 1 in steps of 0.01, spring(0.5, 0.0) rises above 1, while
    // spring(1.0, 0.0) never exceeds 1 + 1e-6.
    const auto spring = TimingCurve::spring(0.5, 0.0);
    double peak = 0;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, spring(i / 100.0));
    EXPECT_GT(peak, 1.0);
    const auto critical = TimingCurve::spring(1.0, 0.0);
    for (int i = 0; i <= 100; ++i)
        EXPECT_LE(critical(i / 100.0), 1.0 + 1e-6);
}

}  // namespace
