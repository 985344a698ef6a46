/*
 * Builds the push animation between two step-bar screens: the new page slides in from the right
 * while a snapshot of the old step bar fades out over a snapshot of the new one, so the bar seems
 * to change in place. Both real bars stay hidden during the run. The animator's completion deletes
 * the snapshots, shows the bars again and completes the transition.
 */
#include "hearing/screens/flow/HTTopStepBarTransitionAnimator.h"

#include <QPointer>
#include <QWidget>

#include "hearing/screens/flow/HTBaseViewControllers.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"

std::shared_ptr<ViewPropertyAnimator> HTTopStepBarTransitionAnimator::makeAnimation(TransitionContext& context)
{
    ViewController* from = context.viewControllerForKey(TransitionContext::Key::From);
    ViewController* to = context.viewControllerForKey(TransitionContext::Key::To);
    auto* fromSteps = dynamic_cast<HTViewControllerWithTopStepBarProtocol*>(from);
    auto* toSteps = dynamic_cast<HTViewControllerWithTopStepBarProtocol*>(to);
    QWidget* container = context.containerView();
    QWidget* oldBar = fromSteps ? fromSteps->vStepBarContainer() : nullptr;
    QWidget* newBar = toSteps ? toSteps->vStepBarContainer() : nullptr;
    // Returns nullptr when either screen has no step bar or when there is no container view.
    if (!container || !oldBar || !newBar)
        return nullptr;

    const QRect finalFrame = context.finalFrameForViewController(to);
    // The old bar is captured before the new page enters the container.
    QWidget* oldPicture = ViewTools::snapshotView(oldBar);
    QWidget* page = to->view();
    ViewTools::addSubview(container, page);
    page->setGeometry(finalFrame);
    QWidget* newPicture = ViewTools::snapshotView(newBar);  // lays the new page out first
    oldPicture->setObjectName(QStringLiteral("oldStepBarPicture"));
    newPicture->setObjectName(QStringLiteral("newStepBarPicture"));
    const QRect oldBarFrame = ViewTools::convertRect(oldBar->rect(), oldBar, container);
    const QRect newBarFrame = ViewTools::convertRect(newBar->rect(), newBar, container);

    oldBar->hide();
    newBar->hide();
    // The page starts one width to the right of its final frame and slides into place.
    page->setGeometry(finalFrame.translated(finalFrame.width(), 0));
    // The new picture is added first, so the old one lies above it and fading the old one reveals
    // the new bar.
    for (auto [picture, frame] : {std::pair{newPicture, newBarFrame}, std::pair{oldPicture, oldBarFrame}}) {
        ViewTools::addSubview(container, picture);
        picture->setGeometry(frame);
    }

    auto animator = std::make_shared<ViewPropertyAnimator>(kDuration, TimingCurve::easeInOut());
    animator->addFrameAnimation(page, finalFrame);
    animator->addAlphaAnimation(oldPicture, 0.0);
    // The guards read null if a widget is deleted before the animation ends, so the completion
    // skips that widget.
    QPointer<QWidget> oldBarGuard(oldBar);
    QPointer<QWidget> newBarGuard(newBar);
    QPointer<QWidget> oldPictureGuard(oldPicture);
    QPointer<QWidget> newPictureGuard(newPicture);
    // Capturing the context's shared pointer keeps it alive until completeTransition; the
    // transition always reports success, whatever the end position.
    animator->addCompletion([context = context.shared_from_this(), oldBarGuard, newBarGuard, oldPictureGuard, newPictureGuard](ViewPropertyAnimator::Position) {
        delete oldPictureGuard.data();
        delete newPictureGuard.data();
        if (oldBarGuard)
            oldBarGuard->show();
        if (newBarGuard)
            newBarGuard->show();
        context->completeTransition(true);
    });
    return animator;
}
