#include "ui/TransitionDriver.h"

#include "platform/views/PanGestureRecognizer.h"
#include "platform/views/ViewController.h"
#include "ui/PanGestureProjection.h"

using State = GestureRecognizer::State;

void TransitionDriver::link(ViewController* controller)
{
    if (!controller)
        return;
    presentedController_ = controller;
    delete panRecognizer_.data();
    panRecognizer_ = new PanGestureRecognizer(controller->view());
    connect(panRecognizer_, &GestureRecognizer::action, this, &TransitionDriver::handleWithRecognizer);
}

bool TransitionDriver::wantsInteractiveStart() const
{
    return direction_ == TransitionDirection::dismiss && panRecognizer_ && panRecognizer_->state() == State::Began;
}

void TransitionDriver::handleWithRecognizer(GestureRecognizer* recognizer)
{
    auto* pan = qobject_cast<PanGestureRecognizer*>(recognizer);
    if (!pan)
        return;
    const double panelHeight = presentedController_ ? presentedController_->view()->height() : 0;
    const bool dismissing = direction_ == TransitionDirection::dismiss;
    switch (pan->state()) {
    case State::Began:
        pauseInteractiveTransition();
        if (dismissing && percentComplete() == 0 && presentedController_)
            presentedController_->dismissViewControllerAnimated(true);
        break;
    case State::Changed: {
        const double y = pan->translationInView(pan->view()).y();
        pan->setTranslation({}, pan->view());
        // Dragging down advances a dismissal and takes a presentation back. Without the panel
        // there is no height to measure the drag against.
        if (panelHeight > 0)
            updateInteractiveTransition(percentComplete() + (dismissing ? y : -y) / panelHeight);
        break;
    }
    case State::Ended:
    case State::Cancelled: {
        // A flick that comes to rest beyond half the panel closes it: it finishes a dismissal
        // and cancels a presentation.
        const bool beyondHalf = panelHeight * 0.5 < projectedLocation(*pan).y();
        if (beyondHalf == dismissing)
            finishInteractiveTransition();
        else
            cancelInteractiveTransition();
        break;
    }
    case State::Failed:
        cancelInteractiveTransition();
        break;
    case State::Possible:
        break;
    }
}
