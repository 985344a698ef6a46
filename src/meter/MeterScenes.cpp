#include "meter/MeterScenes.h"

#include "app/MainViewControllerWrapper.h"

#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "meter/snmMainViewController.h"
#include "app/snmNavigationController.h"
#include "platform/views/Storyboard.h"

void MeterScenes::registerScenes()
{
    MainViewControllerWrapper::registerMainScreenClass({&snmMainViewController::startMainViewControllerAnimated, {}});
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(main, QStringLiteral("mainNavigationController"),
                              [] { return new snmNavigationController(new snmMainViewController()); });
    Storyboard::setInitialScene(main, QStringLiteral("mainNavigationController"));
    Storyboard::registerScene(QStringLiteral("Gauges"), QStringLiteral("CircleLoaderGaugeViewController"),
                              [] { return new CircleLoaderGaugeViewController(); });
}
