// The loading overlay (one per window, fades, follows the window, stops its timers when gone),
// the oval's frames over one wobble, and the accessibility card.
#include <gtest/gtest.h>

#include <QPainter>

#include "ScreensTestSupport.h"
#include "platform/views/ContentSizeCategory.h"
#include "platform/views/TimingCurve.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/AccessibilityPopup.h"
#include "ui/ColorPalette.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/RefreshColorScheme.h"

namespace {

// Every loading-view test builds this stage: a 390 x 844 window whose root screen has the default
// background, made key and visible, because showLoadingView answers nullptr when there is no key
// window (see WithoutAKeyWindowThereIsNothingToShow).
struct LoadingAndAccessibilityPopupStage {
    Window window;
    LoadingAndAccessibilityPopupStage()
    {
        window.resize(390, 844);
        auto* screen = new ViewController;
        RefreshColorScheme::setBackgroundColor(screen->view(), ColorPalette::defaultBackground());
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }
};

// Polling condition for the end of a hide: deferred deletions are flushed first, so it holds only
// once currentLoadingView() answers nullptr after them.
bool loadingViewGone()
{
    flushDeferredDeletes();
    return NativeUniversalLoadingView::currentLoadingView() == nullptr;
}

TEST(LoadingView, TwoShowsGiveOneViewAndOneHideRemovesIt)
{
    LoadingAndAccessibilityPopupStage stage;
    NativeUniversalLoadingView* first = NativeUniversalLoadingView::showLoadingView();
    // A second show while one view is up hands back that same view, and the window then holds
    // exactly one of them.
    EXPECT_EQ(NativeUniversalLoadingView::showLoadingView(), first);
    EXPECT_EQ(stage.window.findChildren<NativeUniversalLoadingView*>().size(), 1);
    NativeUniversalLoadingView::hideLoadingView();
    EXPECT_TRUE(TestSupport::waitUntil(loadingViewGone));
}

TEST(LoadingView, CoversTheWholeWindowAndFollowsItsSize)
{
    LoadingAndAccessibilityPopupStage stage;
    NativeUniversalLoadingView* view = NativeUniversalLoadingView::showLoadingView();
    EXPECT_EQ(view->geometry(), stage.window.rect());
    stage.window.resize(844, 390);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 844, 390));
    // The oval stays centred after the turn: 844 x 390 has its centre at (422, 195), and an
    // 84-point square round it starts at (422 - 42, 195 - 42) = (380, 153).
    EXPECT_EQ(view->ovalFrame(), QRectF(380, 153, 84, 84));
}

TEST(LoadingView, AShowDuringTheFadeOutKeepsTheView)
{
    LoadingAndAccessibilityPopupStage stage;
    NativeUniversalLoadingView* view = NativeUniversalLoadingView::showLoadingView();
    // The fade in must finish before the clock is held, so the fade out below starts from full
    // alpha.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(view) >= 1.0; }));
    ViewPropertyAnimator::holdClockForTesting();
    NativeUniversalLoadingView::hideLoadingView();
    ViewPropertyAnimator::advanceClockForTesting(0.1);  // 0.1 s into the fade out
    // Part way through the fade out the alpha is strictly between 0 and 1, so the show that
    // follows lands in the middle of the fade.
    ASSERT_GT(ViewTools::alpha(view), 0.0);
    ASSERT_LT(ViewTools::alpha(view), 1.0);
    EXPECT_EQ(NativeUniversalLoadingView::showLoadingView(), view);
    // Past the end of the fade out it would have had: the fade in has taken over.
    ViewPropertyAnimator::advanceClockForTesting(NativeUniversalLoadingView::kFadeDuration);
    // Deletions are flushed before the checks, so a deletion queued by the interrupted fade out
    // would already have happened.
    flushDeferredDeletes();
    EXPECT_EQ(NativeUniversalLoadingView::currentLoadingView(), view);
    EXPECT_GE(ViewTools::alpha(view), 1.0);
    EXPECT_TRUE(view->isAnimating());
}

TEST(LoadingView, ItsTimersStopWhenItLeavesTheScreen)
{
    LoadingAndAccessibilityPopupStage stage;
    // QPointer turns null when the widget is destroyed, which lets the last check see the deletion
    // without touching a dangling pointer.
    QPointer<NativeUniversalLoadingView> view = NativeUniversalLoadingView::showLoadingView();
    EXPECT_TRUE(view->isAnimating());
    // Hiding and showing the widget itself is enough to stop and restart its animation; the static
    // hide is not involved.
    view->hide();
    EXPECT_FALSE(view->isAnimating());
    view->show();
    EXPECT_TRUE(view->isAnimating());
    NativeUniversalLoadingView::hideLoadingView();
    ASSERT_TRUE(TestSupport::waitUntil(loadingViewGone));
    EXPECT_TRUE(view.isNull());
}

TEST(LoadingView, WithoutAKeyWindowThereIsNothingToShow)
{
    // No stage is built here, so no window is key: show answers nullptr, and hide with nothing
    // shown must simply return.
    EXPECT_EQ(NativeUniversalLoadingView::showLoadingView(), nullptr);
    NativeUniversalLoadingView::hideLoadingView();
}

// One expected frame of the oval at a given time: the stroke range, the dot's centre and the dot's
// radius.
struct FrameCase {
    double seconds;
    double strokeStart;
    double strokeEnd;
    QPointF dot;
    double dotRadius;
};

TEST(OvalLayer, OneWobbleGrowsTheArcAndSwellsTheDot)
{
    // The radius expected at 1 s: the eased midpoint of a swell from 4 to 10, that is 4 + 6 *
    // easeOut(0.5).
    const double swellAtOneSecond = 4 + 6 * TimingCurve::easeOut()(0.5);
    // Before the wobble (-1 s), at its start and after it (2 s) the frame is at rest: empty
    // stroke, dot at the arc's start point, radius 4. In between strokeEnd climbs 0.5 per second
    // (0.125 at 0.25 s, 0.5 at 1 s, 0.75 at 1.5 s), strokeStart follows from 1.5 s, and the radius
    // peaks at 10 at 1.5 s, falling back to 7 at 1.75 s.
    const std::vector<FrameCase> cases{
        {-1.0, 0, 0, {67.8885, 23.1909}, 4},        // at rest
        {0.0, 0, 0, {67.8885, 23.1909}, 4},         // the arc's start point
        {0.25, 0, 0.125, OvalLayer::pointOnArc(0.125), 4},
        {1.0, 0, 0.5, {16.1115, 60.8091}, swellAtOneSecond},  // half way round
        {1.5, 0.5, 0.75, OvalLayer::pointOnArc(0.75), 10},
        {1.75, 0.75, 0.875, OvalLayer::pointOnArc(0.875), 7},
        {2.0, 0, 0, {67.8885, 23.1909}, 4},         // over: back at rest
    };
    for (const FrameCase& c : cases) {
        const OvalLayer::Frame frame = OvalLayer::frameAt(c.seconds);
        EXPECT_NEAR(frame.strokeStart, c.strokeStart, 1e-9) << c.seconds;
        EXPECT_NEAR(frame.strokeEnd, c.strokeEnd, 1e-9) << c.seconds;
        // Positions get a looser tolerance than stroke and radius because the literal points are
        // written to four decimals.
        EXPECT_NEAR(frame.dotPosition.x(), c.dot.x(), 1e-4) << c.seconds;
        EXPECT_NEAR(frame.dotPosition.y(), c.dot.y(), 1e-4) << c.seconds;
        EXPECT_NEAR(frame.dotRadius, c.dotRadius, 1e-9) << c.seconds;
    }
}

TEST(LoadingView, LooksFinishedInBothSchemes)
{
    for (const QString& scheme : schemeIds()) {
        // The scheme is set before the stage is built, so the window is styled in it from the
        // start.
        PBAppearance::appearance().setSchemeWithId(scheme);
        LoadingAndAccessibilityPopupStage stage;
        NativeUniversalLoadingView* view = NativeUniversalLoadingView::showLoadingView();
        TestSupport::waitUntil([&] { return ViewTools::alpha(view) >= 1.0; });
        TestSupport::spin(1200);
        const QImage image = stage.window.grab().toImage();
        image.save(grabPath(QStringLiteral("loading-view-%1.png").arg(scheme)));
        // Pixel (10, 10) lies under the overlay, far from the oval; its lightness may not exceed
        // the bare background's.
        const QColor dimmed = image.pixelColor(10, 10);
        const QColor screen = ColorPalette::defaultBackground().resolved();
        EXPECT_LT(dimmed.lightness(), screen.lightness() + 1) << "the screen is dimmed";
    }
}

// A 48 x 48 transparent pixmap holding an antialiased black disc of diameter 40, inset by 4 on
// each side.
QPixmap sampleIcon()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(4, 4, 40, 40));
    return pixmap;
}

TEST(AccessibilityPopup, ExistsOnlyAtAccessibilityTextSizes)
{
    // At the default text size the factory answers nullptr; it builds a card only once an
    // accessibility size is preferred.
    EXPECT_EQ(AccessibilityPopup::accessibilityPopupWithText("Dosimeter", sampleIcon()), nullptr);
    ContentSizeCategory::setPreferred("UICTContentSizeCategoryAccessibilityXL");
    LoadingAndAccessibilityPopupStage stage;
    QWidget* card = AccessibilityPopup::accessibilityPopupWithText("Dosimeter", sampleIcon());
    ASSERT_TRUE(card);
    card->setParent(&stage.window);
    // Placed centred on the window: (390 - 234) / 2 = 78 and (844 - 234) / 2 = 305.
    card->setGeometry(78, 305, 234, 234);
    card->show();
    const QImage image = stage.window.grab().toImage();
    image.save(grabPath("accessibility-popup.png"));
    // x = 195 is the card's horizontal centre, 78 + 234 / 2. The expected colour is not the disc's
    // black, so the icon must be drawn tinted.
    EXPECT_EQ(image.pixelColor(195, 305 + 30 + 50), QColor(186, 186, 195)) << "the tinted image above the title";
}

}  // namespace
