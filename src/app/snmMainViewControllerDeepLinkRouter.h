#pragma once
#include <QPointer>

#include <memory>

#include "app/snmDeepLinkParser.h"

class ViewController;

/// Carries out a destination on the main screen. The routes themselves (tab selection, the
/// hearing test, the article popup, the analyser, the camera overlay) come with the deep-link
/// routing; until then a route is logged and the main screen stays as it is.
/// Main thread only.
class snmMainViewControllerDeepLinkRouter : public snmDeepLinkRouter {
public:
    snmMainViewControllerDeepLinkRouter(std::shared_ptr<snmDeepLinkParser> parser, ViewController* mainScreen);
    void executeRoute() override;
    std::shared_ptr<snmDeepLinkParser> parser() const { return parser_; }

private:
    std::shared_ptr<snmDeepLinkParser> parser_;
    QPointer<ViewController> mainScreen_;
};
