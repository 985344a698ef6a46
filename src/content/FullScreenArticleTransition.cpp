/*
 * Animates one NewArticlePopupWebViewController presenting another full screen. The delegate
 * method hands out the animator only for that pair. The animator covers the outgoing panel bar
 * with a snapshot, slides the new view down into place while the snapshot drops away, and
 * completes the transition once the moves end.
 */
#include "content/FullScreenArticleTransition.h"

#include <QPointer>

#include "platform/device/SafeArea.h"
#include "content/NewArticlePopupWebViewController.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"

std::shared_ptr<AnimatedTransitioning> FullScreenArticleTransition::animationControllerForPresentedController(
    ViewController* presented, ViewController* presenting, ViewController*)
{
    // Any other pair of controllers gets nullptr.
    if (qobject_cast<NewArticlePopupWebViewController*>(presented) && qobject_cast<NewArticlePopupWebViewController*>(presenting))
        return std::make_shared<FullScreenArticleTransitionAnimator>();
    return nullptr;
}

void FullScreenArticleTransitionAnimator::animateTransition(TransitionContext& context)
{
    auto* to = qobject_cast<NewArticlePopupWebViewController*>(context.viewControllerForKey(TransitionContext::Key::To));
    auto* from = qobject_cast<NewArticlePopupWebViewController*>(context.viewControllerForKey(TransitionContext::Key::From));
    QWidget* container = context.containerView();
    // Without both controllers, a loaded from view with its panel bar, and a container, the
    // transition is completed as not finished and nothing moves.
    if (!to || !from || !from->isViewLoaded() || !from->panelBar() || !container) {
        context.completeTransition(false);
        return;
    }
    QWidget* toView = to->view();
    QWidget* fromView = from->view();
    QWidget* snapshot = ViewTools::snapshotView(from->panelBar());
    if (!snapshot) {
        context.completeTransition(false);
        return;
    }
    // The bar's frame is converted into container coordinates, so the snapshot sits exactly over
    // the real bar.
    const QRect barFrame = ViewTools::convertRect(from->panelBar()->rect(), from->panelBar(), container);
    const QRect finalFrame = context.finalFrameForViewController(to);
    ViewTools::addSubview(container, toView);
    // The new view starts 100 pixels above the old one and slides down to its final frame.
    toView->setGeometry(fromView->geometry().translated(0, -100));
    ViewTools::addSubview(container, snapshot);
    snapshot->setGeometry(barFrame);
    snapshot->raise();
    QPointer<QWidget> filler;
    // With a bottom safe area, a strip in the highlighted background colour, as high as that area,
    // covers the space right under the snapshot.
    if (SafeArea::bottom() > 0) {
        filler = new QWidget(container);
        RefreshColorScheme::setBackgroundColor(filler, PaletteColor::named(QStringLiteral("BackgroundColor_Highlighted")));
        filler->setGeometry(barFrame.left(), barFrame.bottom() + 1, barFrame.width(), int(SafeArea::bottom()));
        filler->show();
        filler->raise();
    }
    // The new controller's full-screen bar starts transparent and fades in during the move.
    ViewTools::setAlpha(to->fullscreenBar(), 0.0);
    to->setupForFullscreen(true);

    QPointer<QWidget> snapshotGuard(snapshot);
    const double duration = kTransitionDuration;
    // The from view fades over the first tenth; everything else moves over the rest.
    ViewPropertyAnimator::animate(duration * 0.1, 0, TimingCurve::linear(),
                                  [&](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(fromView, 0.0); }, {});
    // The delay equals the fade's length, so the moves begin as the old view finishes fading; the
    // snapshot ends 300 pixels below the bar's frame.
    ViewPropertyAnimator::animate(
        duration * 0.9, duration * 0.1, TimingCurve::linear(),
        [&](ViewPropertyAnimator& animator) {
            animator.addFrameAnimation(toView, finalFrame);
            animator.addFrameAnimation(snapshot, barFrame.translated(0, 300));
            animator.addAlphaAnimation(to->fullscreenBar(), 1.0);
        },
        [context = context.shared_from_this(), snapshotGuard, filler](bool) {
            if (snapshotGuard)
                snapshotGuard->deleteLater();
            if (filler)
                filler->deleteLater();
            context->completeTransition(true);
        });
}
