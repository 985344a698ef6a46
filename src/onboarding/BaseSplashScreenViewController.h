#pragma once
#include <QPointer>
#include <QTimer>

#include <memory>

#include "app/snmDeepLinkParser.h"
#include "onboarding/AppOnboardingRouterDelegate.h"
#include "platform/views/ViewController.h"

/// The launch splash: the window's first root screen. When it first appears it waits for the
/// remote configuration (the "kDidGetFirebaseConfig" notification) for at most 4.0 s, or goes on
/// 500 ms after appearing when no wait is needed (the "zhtw" and "zh-CN" localisations) or the
/// fetch has already ended. A fetch that fails while it waits ends the wait at once: there is
/// nothing to wait for. Going on runs the first-start processing and completeLaunchLogic(),
/// which subclasses extend; startMainScreen() then presents the main screen and hands it a
/// deep-link destination that arrived during the launch, exactly once.
///
/// It is also the delegate side of an onboarding step router.
/// Main thread only.
class BaseSplashScreenViewController : public ViewController,
                                       public DeepLinkParserMediator,
                                       public snmDeepLinkedViewController,
                                       public AppOnboardingRouterDelegate {
    Q_OBJECT
public:
    static constexpr int kNoConnectionTimeoutMs = 4000;
    static constexpr int kContinueDelayMs = 500;
    static constexpr auto kPrivacyPolicyAcceptedKey = "PRIVACY_POLICY_ACCCEPTED";
    static constexpr auto kAppIconSelectedKey = "onboarding.appIconSelected";

    explicit BaseSplashScreenViewController(QObject* parent = nullptr);
    ~BaseSplashScreenViewController() override;

    // DeepLinkParserMediator / snmDeepLinkedViewController
    std::shared_ptr<snmDeepLinkParser> deepLinkParser() const override { return snmDeepLinkParser_; }
    /// Keeps `parser` (replacing an earlier one) for the main screen.
    void setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser) override;

    // AppOnboardingRouterDelegate
    void appOnboardingFlowFinished(BaseAppOnboardingRouter* router) override;
    void presentViewController(ViewController* screen, BaseAppOnboardingRouter* router, bool animated) override;

    /// The remote configuration arrived: event "didGetFirebaseConfig", then continueLaunchIfReady().
    virtual void didGetFibConfig();
    /// No configuration (timer) or no wait needed: stops observing, event
    /// "failToGetFirebaseConfig", then continueLaunchIfReady().
    virtual void didFailToGetFibConfig();
    /// Runs completeLaunchLogic() once the wait is over.
    virtual void continueLaunchIfReady();
    /// First-start processing, stops the no-connection timer and reports the chosen icon.
    virtual void completeLaunchLogic();

    bool firebaseConfigHandled() const { return firebaseConfigHandled_; }
    bool initLogicExecuted() const { return initLogicExecuted_; }
    /// The armed no-connection timer, or none.
    QTimer* noConnectionTimer() const { return noConnectionTimer_; }

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

signals:
    /// The main screen has been started (tests and start-up diagnostics).
    void mainScreenStarted(ViewController* mainScreen);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    /// Presents the main screen and hands over the pending destination.
    void startMainScreen();

private:
    void handleFirebaseConfig();
    void failToGetFirebaseConfig();

    std::shared_ptr<snmDeepLinkParser> snmDeepLinkParser_;
    QPointer<QTimer> noConnectionTimer_;
    bool firebaseConfigHandled_ = false;
    bool initLogicExecuted_ = false;
};
