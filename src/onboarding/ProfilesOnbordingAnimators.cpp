/*
 * Runs the two slide transitions between profile-introduction screens. Each first checks the
 * controllers and views the context offers and reports the transition as not completed when the
 * pair does not fit. It then places the incoming view just off the right edge of its final frame
 * and hands frame changes to ViewPropertyAnimator. The completion closures hold the context
 * through shared_from_this, so it outlives this call. The first animator chains two quarter-second
 * halves (the title picture and the animation, then the incoming slide), and only after both does
 * it show the parts it hid and complete.
 */
#include "onboarding/ProfilesOnbordingAnimators.h"

#include <QLayout>
#include <QPointer>

#include "onboarding/ProfilesOnboardingViewControllers.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/SlideAnimatorSteps.h"

namespace {

/// The incoming view in the container just off the right edge of `finalFrame`, laid out.
QWidget* addProfilesIncomingOffRight(TransitionContext& context, ViewController* to, const QRect& finalFrame)
{
    QWidget* incoming = to->view();
    ViewTools::addSubview(context.containerView(), incoming);
    // Shifted right by the frame's left plus its width: with finalFrame at x 0 and width 375, the
    // view starts at x 375, with its left edge on the frame's right edge.
    incoming->setGeometry(finalFrame.translated(finalFrame.left() + finalFrame.width(), 0));
    // Laying out now gives the children their geometry before anything reads it, such as the
    // title's centre read below.
    if (incoming->layout())
        incoming->layout()->activate();
    incoming->show();
    return incoming;
}

}  // namespace

void ProfilesOnbordingAnimator::animateTransition(TransitionContext& context)
{
    ViewController* toController = context.viewControllerForKey(TransitionContext::Key::To);
    ViewController* fromController = context.viewControllerForKey(TransitionContext::Key::From);
    auto* to = qobject_cast<ProfilesOnboardingHeadphonesViewController*>(toController);
    auto* from = qobject_cast<ProfilesOnboardingInitialViewController*>(fromController);
    QWidget* fromView = context.viewForKey(TransitionContext::Key::From);
    // A missing title on the first screen fails too, because the picture below is taken of it.
    if (!to || !from || !fromView || !context.viewForKey(TransitionContext::Key::To) || !from->lblTitle()) {
        context.completeTransition(false);
        return;
    }
    const QRect finalFrame = context.finalFrameForViewController(to);
    QWidget* incoming = addProfilesIncomingOffRight(context, to, finalFrame);
    // The incoming screen's next button, title and close button stay hidden for the whole slide
    // and reappear only in the last completion.
    for (QWidget* part : {static_cast<QWidget*>(to->btnNext()), static_cast<QWidget*>(to->lblTitle()),
                          static_cast<QWidget*>(to->btnClose())})
        part->hide();

    // A snapshot stands in for the old title, and the real one is hidden so that only the picture
    // moves.
    QWidget* titlePicture = SlideAnimatorSteps::addSnapshot(context, from->lblTitle());
    titlePicture->setGeometry(SlideAnimatorSteps::inContainer(context, from->lblTitle(), from->lblTitle()->rect()));
    from->lblTitle()->hide();
    // The height at which the new title will stand once the incoming view sits at its frame.
    const int titleCentreY = finalFrame.top() + to->lblTitle()->geometry().center().y();

    // The closures run after this call returns, so each object they touch is held by a QPointer
    // and checked before use.
    QPointer<QWidget> animation(from->animationContainerView());
    QPointer<ProfilesOnboardingHeadphonesViewController> guardTo(to);
    QPointer<ProfilesOnboardingInitialViewController> guardFrom(from);
    QPointer<QWidget> picture(titlePicture);
    QPointer<QWidget> incomingGuard(incoming);
    // Two halves of 0.25 s each add up to the 0.5 s the animator reports.
    const double half = kTransitionDuration / 2;
    ViewPropertyAnimator::animate(
        half, 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& a) {
            QRect titleFrame = titlePicture->geometry();
            // Only the vertical centre changes, so the picture moves straight up or down to the
            // new title's height.
            titleFrame.moveCenter(QPoint(titleFrame.center().x(), titleCentreY));
            a.addFrameAnimation(titlePicture, titleFrame);
            if (animation)
                a.addFrameAnimation(animation, animation->geometry().translated(0, -fromView->height()));
        },
        [context = context.shared_from_this(), half, finalFrame, guardTo, guardFrom, picture, incomingGuard](bool) {
            // The second half starts whether or not the first ran to its end, because the flag is
            // ignored.
            ViewPropertyAnimator::animate(
                half, 0, TimingCurve::easeInOut(),
                [&](ViewPropertyAnimator& a) {
                    if (incomingGuard)
                        a.addFrameAnimation(incomingGuard, finalFrame);
                },
                [context, guardTo, guardFrom, picture](bool) {
                    if (guardTo) {
                        guardTo->btnNext()->show();
                        guardTo->lblTitle()->show();
                        const auto router = guardTo->router();
                        // The close button comes back only under a router that can be interrupted,
                        // matching the screen's own rule.
                        guardTo->btnClose()->setVisible(router && router->canBeInterrupted());
                    }
                    if (guardFrom)
                        guardFrom->btnNext()->hide();
                    if (picture)
                        picture->deleteLater();
                    // Completes as done even when a half was cut short.
                    context->completeTransition(true);
                });
        });
}

void SimpleProfilesOnbordingAnimator::animateTransition(TransitionContext& context)
{
    ViewController* toController = context.viewControllerForKey(TransitionContext::Key::To);
    ViewController* fromController = context.viewControllerForKey(TransitionContext::Key::From);
    // Cross-casting to the protocol lets any profile screen take part, whatever its class.
    auto* to = dynamic_cast<ProfilesOnboardingViewControllerProtocol*>(toController);
    auto* from = dynamic_cast<ProfilesOnboardingViewControllerProtocol*>(fromController);
    QWidget* fromView = context.viewForKey(TransitionContext::Key::From);
    if (!to || !from || !fromView || !context.viewForKey(TransitionContext::Key::To)) {
        context.completeTransition(false);
        return;
    }
    const QRect finalFrame = context.finalFrameForViewController(toController);
    // The old next button goes at once, so only one next button is ever seen.
    from->btnNext()->hide();
    QWidget* incoming = addProfilesIncomingOffRight(context, toController, finalFrame);
    QPointer<PBStyledButton> nextButton(to->btnNext());
    const QRect nextFrame = nextButton->geometry();
    // Offsetting by minus the width cancels the view's start off the right. With width 375 the
    // view sits at x 375 and the button 375 further left, so it shows where it will finally stand.
    // Both then move together, so it seems to stay still.
    nextButton->setGeometry(nextFrame.translated(-finalFrame.width(), 0));
    const QRect fromFrame = fromView->geometry();
    ViewPropertyAnimator::animate(
        kTransitionDuration, 0, TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& a) {
            a.addFrameAnimation(nextButton, nextFrame);
            // The old view leaves to the left by its own width while the new one takes its frame.
            a.addFrameAnimation(fromView, fromFrame.translated(-fromFrame.width(), 0));
            a.addFrameAnimation(incoming, finalFrame);
        },
        [context = context.shared_from_this()](bool) { context->completeTransition(true); });
}
