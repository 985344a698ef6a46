#pragma once
#include <QPointer>
#include <QTimer>

#include <memory>

#include "services/snmDeepLinkParser.h"
#include "onboarding/AppOnboardingRouterDelegate.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewController.h"

/// The launch splash: the window's first root screen. When it first appears it waits for the
/// remote configuration (the "kDidGetFirebaseConfig" notification) for at most 4.0 s, or goes on
/// 500 ms after appearing when no wait is needed (the "zhtw" and "zh-CN" localisations) or the
/// fetch has already ended. A fetch that fails while it waits ends the wait at once: there is
/// nothing to wait for. Going on runs the first-start processing and completeLaunchLogic(),
/// which subclasses extend; startMainScreen() then presents the main screen and hands it a
/// deep-link destination that arrived during the launch, exactly once.
///
/// It is also the delegate side of an onboarding step router: until onboarding has finished
/// once, going on starts the first-start flow (OnboardingLaunch) from the splash instead, and the
/// main screen follows when that flow reports that it is over (once, however often the flow
/// reports it); onboarding counts as finished once the main screen has appeared.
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

    /// The reveal for the main navigation stack (a new UniversalMainViewAnimator, kept in
    /// animator()); none, so the built-in transition runs, for any other screen.
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented);
    std::shared_ptr<AnimatedTransitioning> animator() const { return animator_; }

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
    /// Presents the main screen and hands over the pending destination; answers the main screen
    /// (none when it cannot start, logged). Only the first call starts one.
    ViewController* startMainScreen();
    /// Starts the first-start onboarding flow when it has not finished yet, else the main screen.
    void startOnboardingOrMainScreen();

private:
    void handleFirebaseConfig();
    void failToGetFirebaseConfig();

    std::shared_ptr<snmDeepLinkParser> snmDeepLinkParser_;
    QPointer<QTimer> noConnectionTimer_;
    std::shared_ptr<AnimatedTransitioning> animator_;
    std::shared_ptr<TransitioningDelegate> mainScreenTransition_;
    bool firebaseConfigHandled_ = false;
    bool initLogicExecuted_ = false;
    bool mainScreenRequested_ = false;
};
