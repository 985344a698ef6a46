/*
 * Starts the bottom panel one full panel height below its final frame and hands it to the shared
 * slide, which moves it up into place.
 */
#include "ui/PresentAnimation.h"

#include "platform/views/TransitionContext.h"

std::shared_ptr<ViewPropertyAnimator> PresentAnimation::interruptibleAnimatorForTransition(TransitionContext& context)
{
    QWidget* panel = context.viewForKey(TransitionContext::Key::To);
    ViewController* controller = context.viewControllerForKey(TransitionContext::Key::To);
    // Without a destination view or controller no animator is returned.
    if (!panel || !controller)
        return nullptr;
    const QRect finalFrame = context.finalFrameForViewController(controller);
    panel->setGeometry(finalFrame.translated(0, finalFrame.height()));
    return slide(context, panel, finalFrame);
}
