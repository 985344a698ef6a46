/*
 * Registers the meter's scenes with Storyboard and the main screen's start function with
 * MainViewControllerWrapper. Each scene is a factory lambda, so every instantiation builds a fresh
 * controller and hands its ownership to the caller.
 */
#include "meter/MeterScenes.h"

#include "shell/MainViewControllerWrapper.h"

#include "meter/gauges/ArrowedGaugeViewController.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "meter/gauges/DefaultCircleGaugeViewController.h"
#include "meter/gauges/RoundGaugeViewController.h"
#include "meter/snmMainViewController.h"
#include "shell/snmNavigationController.h"
#include "platform/views/Storyboard.h"

void MeterScenes::registerScenes()
{
    // The main screen's start function goes in first, so the wrapper can start the main screen as
    // soon as anything asks for it.
    MainViewControllerWrapper::registerMainScreenClass({&snmMainViewController::startMainViewControllerAnimated, {}});
    const QString main = QStringLiteral("Main");
    // The navigation controller is built around a new main view controller, so the main screen is
    // the root of every "Main" navigation stack made here.
    Storyboard::registerScene(main, QStringLiteral("mainNavigationController"),
                              [] { return new snmNavigationController(new snmMainViewController()); });
    // The initial scene is set after the scene is registered, so it refers to a name that is
    // already known.
    Storyboard::setInitialScene(main, QStringLiteral("mainNavigationController"));
    const QString gauges = QStringLiteral("Gauges");
    // Each gauge style is looked up by its class name in the "Gauges" storyboard, and the gauge
    // chooser relies on these names.
    Storyboard::registerScene(gauges, QStringLiteral("CircleLoaderGaugeViewController"),
                              [] { return new CircleLoaderGaugeViewController(); });
    Storyboard::registerScene(gauges, QStringLiteral("RoundGaugeViewController"),
                              [] { return new RoundGaugeViewController(); });
    Storyboard::registerScene(gauges, QStringLiteral("ArrowedGaugeViewController"),
                              [] { return new ArrowedGaugeViewController(); });
    // The large-type scene shows the default circle gauge.
    Storyboard::registerScene(gauges, QStringLiteral("AccessibilityGaugeViewController"),
                              [] { return new DefaultCircleGaugeViewController(); });
}
