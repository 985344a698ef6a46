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
    if (direction_ == TransitionDirection::dismiss)
        handleDismissal(*pan, panelHeight);
    else
        handlePresentation(*pan, panelHeight);
}

void TransitionDriver::handlePresentation(PanGestureRecognizer& pan, double panelHeight)
{
    switch (pan.state()) {
    case State::Began:
        pauseInteractiveTransition();
        break;
    case State::Changed: {
        const double y = pan.translationInView(pan.view()).y();
        pan.setTranslation({}, pan.view());
        // Without the panel there is no height to measure the drag against.
        if (panelHeight > 0)
            updateInteractiveTransition(percentComplete() - y / panelHeight);
        break;
    }
    case State::Ended:
    case State::Cancelled:
        if (panelHeight * 0.5 < projectedLocation(pan).y())
            cancelInteractiveTransition();
        else
            finishInteractiveTransition();
        break;
    case State::Failed:
        cancelInteractiveTransition();
        break;
    case State::Possible:
        break;
    }
}

void TransitionDriver::handleDismissal(PanGestureRecognizer& pan, double panelHeight)
{
    switch (pan.state()) {
    case State::Began:
        pauseInteractiveTransition();
        if (percentComplete() == 0 && presentedController_)
            presentedController_->dismissViewControllerAnimated(true);
        break;
    case State::Changed: {
        const double y = pan.translationInView(pan.view()).y();
        pan.setTranslation({}, pan.view());
        if (panelHeight > 0)
            updateInteractiveTransition(percentComplete() + y / panelHeight);
        break;
    }
    case State::Ended:
    case State::Cancelled:
        if (panelHeight * 0.5 < projectedLocation(pan).y())
            finishInteractiveTransition();
        else
            cancelInteractiveTransition();
        break;
    case State::Failed:
        cancelInteractiveTransition();
        break;
    case State::Possible:
        break;
    }
}
