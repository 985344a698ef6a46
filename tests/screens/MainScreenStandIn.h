#pragma once
#include "meter/snmMainViewController.h"

/// The real main screen, which the shell recognises as the main screen, recording the deep links
/// and scheme refreshes it receives.
class MainScreenStandIn : public snmMainViewController {
    Q_OBJECT
public:
    void setDeepLinkParser(std::shared_ptr<snmDeepLinkParser>) override { ++parsersReceived; }
    void setupSchemeDependentUI() override { ++schemeRefreshes; }

    int parsersReceived = 0;
    int schemeRefreshes = 0;
};
