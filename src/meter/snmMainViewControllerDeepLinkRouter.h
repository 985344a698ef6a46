#pragma once
#include <QPointer>

#include <memory>

#include "services/snmDeepLinkParser.h"

class ViewController;
class snmMainViewController;

/// Carries out a destination on the main screen, by the parser's router identifier:
/// - 1 and 8: selects the hearing-test tab item (type 3); 10: the camera-overlay item (type 2);
/// - 2 and 6: selects the dosimeter item (type 1); when the screen answered adopts
///   snmDeepLinkDosimeterScreen, shows its video tutorial (when due for 2, always for 6) and
///   posts "startFromSpectrumNotification" (the router as object), which starts measuring;
/// - 5: turns the device to landscape left, which shows the spectrum analyser;
/// - 7: posts "openArticlePopup" with "articleUrl", "fullscreen" (the remote flag
///   "articlePushFullScreen") and "ignoreHistory" true, when the parser has an address;
/// - anything else, or a target that is missing (no such tab item, no main screen): nothing.
/// Main thread only.
class snmMainViewControllerDeepLinkRouter : public snmDeepLinkRouter {
public:
    /// A router for `viewController` when it is the main screen; nothing for any other screen.
    static std::unique_ptr<snmMainViewControllerDeepLinkRouter> create(std::shared_ptr<snmDeepLinkParser> parser,
                                                                       ViewController* viewController);

    void executeRoute() override;
    std::shared_ptr<snmDeepLinkParser> parser() const { return parser_; }

private:
    snmMainViewControllerDeepLinkRouter(std::shared_ptr<snmDeepLinkParser> parser, snmMainViewController* mainScreen);
    void selectDosimeter(bool tutorialWithoutChecking);

    std::shared_ptr<snmDeepLinkParser> parser_;
    QPointer<snmMainViewController> viewController_;
};
