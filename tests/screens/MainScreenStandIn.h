#pragma once
#include "app/snmDeepLinkedViewController.h"
#include "platform/views/ViewController.h"

/// Stands in for the main screen, which the shell recognises by its class name: records the
/// deep links and scheme refreshes it receives.
class snmMainViewController : public ViewController, public snmDeepLinkedViewController {
    Q_OBJECT
public:
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::AllButUpsideDown; }
    void setDeepLinkParser(std::shared_ptr<snmDeepLinkParser>) override { ++parsersReceived; }
    void setupSchemeDependentUI() override { ++schemeRefreshes; }

    int parsersReceived = 0;
    int schemeRefreshes = 0;
};
