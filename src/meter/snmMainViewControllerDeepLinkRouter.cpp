/*
 * Turns a parsed deep link into an action on the main screen. create accepts only a main-screen
 * controller, and the private constructor keeps create the only way to build a router. The router
 * then shares ownership of the parser and watches the screen through a QPointer, so executeRoute
 * does nothing once the screen has been destroyed. executeRoute reads the router identifier once
 * and then does one of four things: selects a bottom-bar item, hands the dosimeter cases to
 * selectDosimeter, changes the device orientation, or posts a notification for observers
 * elsewhere.
 */
#include "meter/snmMainViewControllerDeepLinkRouter.h"

#include <QLoggingCategory>

#include "platform/device/DeviceOrientation.h"
#include "services/RemoteFeatureFlags.h"
#include "services/RouterIdentifier.h"
#include "services/snmDeepLinkDosimeterScreen.h"
#include "shell/snmNavigationTabBar.h"
#include "meter/snmMainViewController.h"
#include "platform/foundation/NotificationCenter.h"

Q_LOGGING_CATEGORY(lcDeepLinkRouter, "sonarium.deeplink.router")

namespace {
// Tab item types of the bottom bar.
constexpr int kDosimeterItem = 1;
constexpr int kVideoOverlayItem = 2;
constexpr int kHearingTestItem = 3;
}  // namespace

std::unique_ptr<snmMainViewControllerDeepLinkRouter> snmMainViewControllerDeepLinkRouter::create(
    std::shared_ptr<snmDeepLinkParser> parser, ViewController* viewController)
{
    // qobject_cast yields null for any other screen and for a null pointer, so no router is made
    // in either case.
    auto* mainScreen = qobject_cast<snmMainViewController*>(viewController);
    if (!mainScreen)
        return nullptr;
    // std::make_unique cannot reach the private constructor, hence the explicit new.
    return std::unique_ptr<snmMainViewControllerDeepLinkRouter>(new snmMainViewControllerDeepLinkRouter(std::move(parser), mainScreen));
}

snmMainViewControllerDeepLinkRouter::snmMainViewControllerDeepLinkRouter(std::shared_ptr<snmDeepLinkParser> parser,
                                                                         snmMainViewController* mainScreen)
    : parser_(std::move(parser)), viewController_(mainScreen)
{
}

void snmMainViewControllerDeepLinkRouter::executeRoute()
{
    if (!parser_ || !viewController_)
        return;
    const int routerId = parser_->routerId();
    qCInfo(lcDeepLinkRouter).noquote() << "Route" << routerId << RouterIdentifier::typeString(routerId);
    switch (routerId) {
    case RouterIdentifier::hearingTest:
    case RouterIdentifier::hearingTestReminder:
        viewController_->navigationTabBar()->selectBarItemWithType(kHearingTestItem);
        break;
    case RouterIdentifier::videoOverlay:
        viewController_->navigationTabBar()->selectBarItemWithType(kVideoOverlayItem);
        break;
    case RouterIdentifier::dosimeter:
        selectDosimeter(false);
        break;
    case RouterIdentifier::immediateDosimeter:
        selectDosimeter(true);
        break;
    case RouterIdentifier::spectrum:
        DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
        break;
    case RouterIdentifier::article: {
        // A link with no URL gives an empty string and posts nothing; the notification carries no
        // object, only the dictionary.
        const QString address = parser_->incomingUrl().toString(QUrl::FullyEncoded);
        if (address.isEmpty())
            break;
        NotificationCenter::defaultCenter().post(QStringLiteral("openArticlePopup"), {},
                                                 {{QStringLiteral("articleUrl"), address},
                                                  {QStringLiteral("fullscreen"), RemoteFeatureFlags::articlePushFullScreen()},
                                                  {QStringLiteral("ignoreHistory"), true}});
        break;
    }
    default:
        break;
    }
}

void snmMainViewControllerDeepLinkRouter::selectDosimeter(bool tutorialWithoutChecking)
{
    // selectBarItemWithType returns the screen for the item; when that is null or not a dosimeter
    // screen, neither the tutorial nor the notification happens.
    ViewController* screen = viewController_->navigationTabBar()->selectBarItemWithType(kDosimeterItem);
    auto* dosimeter = dynamic_cast<snmDeepLinkDosimeterScreen*>(screen);
    if (!dosimeter)
        return;
    if (tutorialWithoutChecking)
        dosimeter->showTutorialVideoWithoutChecking();
    else
        dosimeter->showTutorialVideoIfNeeded();
    // Posted after the tutorial call, with the router itself as the object.
    NotificationCenter::defaultCenter().post(QStringLiteral("startFromSpectrumNotification"),
                                             QVariant::fromValue(static_cast<void*>(this)));
}
