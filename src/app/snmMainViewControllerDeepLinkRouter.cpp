/*
 * Carries out a route on the main screen by logging the route's identifier. It keeps the parser
 * and a QPointer to the screen, and it changes nothing on screen.
 */
#include "app/snmMainViewControllerDeepLinkRouter.h"

#include <QLoggingCategory>

#include "platform/views/ViewController.h"

Q_LOGGING_CATEGORY(lcDeepLink, "sonarium.deeplink")

snmMainViewControllerDeepLinkRouter::snmMainViewControllerDeepLinkRouter(std::shared_ptr<snmDeepLinkParser> parser,
                                                                         ViewController* mainScreen)
    : parser_(std::move(parser)), mainScreen_(mainScreen)
{
}

void snmMainViewControllerDeepLinkRouter::executeRoute()
{
    // The QPointer reads as null once the screen is destroyed, so a route that outlives its screen
    // logs nothing.
    if (parser_ && mainScreen_)
        qCInfo(lcDeepLink) << "Route" << parser_->routerId() << "reached the main screen";
}
