/*
 * Supplies the controllers for bottom-panel presentations. Both delegates make a dimming
 * presentation controller and fresh present and dismiss animators on each call. PanelTransition
 * also links its single drag driver to each presented screen and hands out that same driver for
 * presentation and for dismissal, so one gesture object drives both directions.
 * PanelTransitionWithoutGesture overrides no interaction methods, so its transitions run only from
 * their animators.
 */
#include "ui/PanelTransition.h"

#include "ui/DimmPresentationController.h"
#include "ui/DismissAnimation.h"
#include "ui/PresentAnimation.h"
#include "ui/TransitionDriver.h"

PanelTransition::PanelTransition() : driver_(std::make_shared<TransitionDriver>()) {}

std::shared_ptr<ModalPresentationController> PanelTransition::presentationControllerForPresentedViewController(
    ViewController* presented, ViewController* presenting, ViewController* source)
{
    // The driver is relinked to every newly presented screen, and the presentation controller
    // below receives the same shared driver.
    driver_->link(presented);
    // Falls back to the source screen when no presenting screen is given.
    auto controller = std::make_shared<DimmPresentationController>(presented, presenting ? presenting : source);
    controller->setDriver(driver_);
    return controller;
}

std::shared_ptr<AnimatedTransitioning> PanelTransition::animationControllerForPresentedController(ViewController*,
                                                                                                  ViewController*,
                                                                                                  ViewController*)
{
    return std::make_shared<PresentAnimation>();
}

std::shared_ptr<AnimatedTransitioning> PanelTransition::animationControllerForDismissedController(ViewController*)
{
    return std::make_shared<DismissAnimation>();
}

InteractiveTransitioning* PanelTransition::interactionControllerForPresentation(AnimatedTransitioning*)
{
    // A raw pointer is enough here because driver_ keeps the driver alive for the delegate's whole
    // life.
    return driver_.get();
}

InteractiveTransitioning* PanelTransition::interactionControllerForDismissal(AnimatedTransitioning*)
{
    return driver_.get();
}

std::shared_ptr<ModalPresentationController> PanelTransitionWithoutGesture::presentationControllerForPresentedViewController(
    ViewController* presented, ViewController* presenting, ViewController* source)
{
    return std::make_shared<DimmPresentationController>(presented, presenting ? presenting : source);
}

std::shared_ptr<AnimatedTransitioning> PanelTransitionWithoutGesture::animationControllerForPresentedController(
    ViewController*, ViewController*, ViewController*)
{
    return std::make_shared<PresentAnimation>();
}

std::shared_ptr<AnimatedTransitioning> PanelTransitionWithoutGesture::animationControllerForDismissedController(ViewController*)
{
    return std::make_shared<DismissAnimation>();
}
