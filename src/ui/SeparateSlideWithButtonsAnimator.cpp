/*
 * Animates from the welcome screen to the reasons screen. The reasons screen is added hidden at
 * its final frame, its top part is snapshotted off to the right, and its four buttons are
 * snapshotted as a stacked column off to the left. A one-shot animation view is laid over the
 * outgoing top part. runSplitSlide() then runs the top parts in the first phase and slides the
 * buttons to their column in the second.
 */
#include "ui/SeparateSlideWithButtonsAnimator.h"

#include "platform/animation/LottieAnimation.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/ViewTools.h"
#include "ui/SeparatedView.h"
#include "ui/SlideAnimatorSteps.h"

using namespace SlideAnimatorSteps;

namespace {

constexpr int kButtonsLeft = 36;
constexpr int kButtonsBelowBottomTop = 16;
constexpr int kButtonSpacing = 8;
// Where each button picture starts left of the screen: the growing distances make them enter
// one after another although all arrive together.
constexpr int kButtonStarts[] = {-36, -236, -436, -836};

}  // namespace

void SeparateSlideWithButtonsAnimator::animateTransition(TransitionContext& context)
{
    ViewController* to = context.viewControllerForKey(TransitionContext::Key::To);
    ViewController* from = context.viewControllerForKey(TransitionContext::Key::From);
    // Both casts must succeed: only this screen pair, seen through these part interfaces, is
    // animated.
    auto* reasons = dynamic_cast<WhyYouNeedAppViewControllerParts*>(to);
    auto* welcome = dynamic_cast<WelcomeScreenViewControllerParts*>(from);
    auto* toView = qobject_cast<SeparatedView*>(context.viewForKey(TransitionContext::Key::To));
    auto* fromView = qobject_cast<SeparatedView*>(context.viewForKey(TransitionContext::Key::From));
    const QList<QWidget*> buttons = reasons ? QList<QWidget*>{reasons->btnFirst(), reasons->btnSecond(),
                                                               reasons->btnThird(), reasons->btnFourth()}
                                            : QList<QWidget*>{};
    if (!reasons || !welcome || !toView || !fromView || !toView->topView() || !fromView->topView()
        || !fromView->bottomView() || buttons.contains(nullptr)) {
        completeWithoutAnimation(context);
        return;
    }
    const QRect finalFrame = context.finalFrameForViewController(to);
    QWidget* incoming = to->view();
    ViewTools::addSubview(context.containerView(), incoming);
    incoming->setGeometry(finalFrame);
    incoming->hide();
    // The welcome screen's own animation area is hidden for the transition.
    if (QWidget* animationContainer = welcome->animationContainer())
        animationContainer->hide();

    QWidget* topSnapshot = addSnapshot(context, toView->topView());
    QList<QWidget*> buttonSnapshots;
    for (QWidget* button : buttons)
        buttonSnapshots.append(addSnapshot(context, button));
    const QRect fromTop = inContainer(context, fromView, fromView->topView()->geometry());
    const QRect fromBottom = inContainer(context, fromView, fromView->bottomView()->geometry());

    auto* animationView = new LottieAnimationView;
    animationView->setAnimation(LottieAnimation::named(QStringLiteral("prof")));
    ViewTools::addSubview(context.containerView(), animationView);
    // Placed over the outgoing top part, at the same size and 20 points lower.
    animationView->setGeometry(0, fromTop.top() + 20, fromTop.width(), fromTop.height());

    topSnapshot->move(finalFrame.right() + 1, fromTop.top());
    // Example: a bottom part at y 500 and 44-high buttons give centres at 538, 590, 642 and 694,
    // each step adding 8 of spacing plus the next height.
    double centreY = fromBottom.top() + kButtonsBelowBottomTop + buttonSnapshots.first()->height() / 2.0;
    for (int i = 0; i < buttonSnapshots.size(); ++i) {
        QWidget* snapshot = buttonSnapshots.at(i);
        if (i > 0)
            centreY += kButtonSpacing + snapshot->height();
        // The point's x is the start value less half the picture's width; its y is the running
        // centre computed above.
        snapshot->setGeometry(centredAt(snapshot, QPointF(kButtonStarts[i] - snapshot->width() / 2.0, centreY)));
    }

    SplitSlide slide;
    slide.incoming = incoming;
    slide.topPicture = topSnapshot;
    slide.outgoingTop = fromView->topView();
    slide.outgoingBottom = fromView->bottomView();
    for (QWidget* snapshot : buttonSnapshots)
        slide.secondPhaseMoves.append({snapshot, snapshot->geometry().translated(kButtonsLeft - snapshot->x(), 0)});
    // The snapshots and the animation view are handed to the slide as its temporary views.
    slide.temporary = QList<QWidget*>{topSnapshot, animationView} + buttonSnapshots;
    slide.firstDuration = kFirstPhase;
    slide.secondDuration = kSecondPhase;
    runSplitSlide(context, slide);
    // Right after the first phase has started the animation plays once.
    animationView->play(0, 1);
}
