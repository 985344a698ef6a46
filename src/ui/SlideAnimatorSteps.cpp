#include "ui/SlideAnimatorSteps.h"

#include <QWidget>

#include "platform/views/TransitionContext.h"
#include "platform/views/ViewTools.h"

namespace SlideAnimatorSteps {

void completeWithoutAnimation(TransitionContext& context)
{
    ViewController* from = context.viewControllerForKey(TransitionContext::Key::From);
    QWidget* container = context.containerView();
    if (from && container && from->isViewLoaded()) {
        QWidget* view = from->view();
        const QRect frame = context.initialFrameForViewController(from);
        view->setGeometry(view->parentWidget() ? ViewTools::convertRect(frame, container, view->parentWidget()) : frame);
    }
    context.completeTransition(true);
}

QWidget* addSnapshot(TransitionContext& context, QWidget* view)
{
    QWidget* snapshot = ViewTools::snapshotView(view);
    ViewTools::addSubview(context.containerView(), snapshot);
    return snapshot;
}

QRect inContainer(TransitionContext& context, QWidget* view, const QRect& rect)
{
    return ViewTools::convertRect(rect, view, context.containerView());
}

QRect centredAt(const QWidget* widget, const QPointF& centre)
{
    const QSize size = widget->size();
    return QRect(static_cast<int>(std::lround(centre.x() - size.width() / 2.0)),
                 static_cast<int>(std::lround(centre.y() - size.height() / 2.0)), size.width(), size.height());
}

}  // namespace SlideAnimatorSteps
