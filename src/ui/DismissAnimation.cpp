/*
 * Builds the slide that moves a bottom panel off screen, from the outgoing view and its
 * controller.
 */
#include "ui/DismissAnimation.h"

#include "platform/views/TransitionContext.h"

std::shared_ptr<ViewPropertyAnimator> DismissAnimation::interruptibleAnimatorForTransition(TransitionContext& context)
{
    QWidget* panel = context.viewForKey(TransitionContext::Key::From);
    ViewController* controller = context.viewControllerForKey(TransitionContext::Key::From);
    // Without a view or a controller, no animator is made.
    if (!panel || !controller)
        return nullptr;
    const QRect initialFrame = context.initialFrameForViewController(controller);
    // A panel at y 400 and 300 high ends at y 700.
    return slide(context, panel, initialFrame.translated(0, initialFrame.height()));
}
