/*
 * Runs the launch splash: the first time it appears it either waits for the remote configuration
 * or continues after a short delay, with a single-shot timer as the fallback. Each path ends in
 * handleFirebaseConfig() or failToGetFirebaseConfig(). Both set firebaseConfigHandled_ and call
 * continueLaunchIfReady(), which runs completeLaunchLogic(). startMainScreen() presents the main
 * screen once, guarded by mainScreenRequested_. It passes mainScreenTransition_, which routes the
 * choice of animation back to animationControllerForPresentedController(). The onboarding flow
 * reaches the main screen through appOnboardingFlowFinished().
 */
#include "onboarding/BaseSplashScreenViewController.h"

#include <QLoggingCategory>

#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "services/snmFirstStartProcessor.h"
#include "shell/FeatureScreens.h"
#include "shell/MainViewControllerWrapper.h"
#include "onboarding/BaseAppOnboardingRouter.h"
#include "onboarding/OnboardingLaunch.h"
#include "onboarding/UniversalMainViewAnimator.h"
#include "platform/application/Application.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"

Q_LOGGING_CATEGORY(lcBaseSplash, "sonarium.onboarding.splash")

namespace {

/// Hands the splash's choice of animator to the presentation of the main screen.
class SplashPresentationTransition : public TransitioningDelegate {
public:
    // The splash is held through a QPointer, which Qt nulls when the splash is destroyed. A
    // presentation that outlives it then gets nullptr and uses the built-in transition.
    explicit SplashPresentationTransition(BaseSplashScreenViewController* splash) : splash_(splash) {}
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented,
                                                                                     ViewController*,
                                                                                     ViewController*) override
    {
        return splash_ ? splash_->animationControllerForPresentedController(presented) : nullptr;
    }

private:
    QPointer<BaseSplashScreenViewController> splash_;
};

}  // namespace

// The delegate is kept in a member so it lives as long as the splash that it points back to.
BaseSplashScreenViewController::BaseSplashScreenViewController(QObject* parent)
    : ViewController(parent), mainScreenTransition_(std::make_shared<SplashPresentationTransition>(this))
{
}

BaseSplashScreenViewController::~BaseSplashScreenViewController()
{
    // The observers registered in viewDidAppear capture a raw this. Removing them here keeps a
    // late notification from calling into a destroyed splash.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void BaseSplashScreenViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    UserDefaults& defaults = UserDefaults::standard();
    // Only a missing value is written. A stored true from an earlier acceptance is left as it is.
    if (!defaults.hasStoredValue(QString::fromLatin1(kPrivacyPolicyAcceptedKey)))
        defaults.setBool(false, QString::fromLatin1(kPrivacyPolicyAcceptedKey));
}

void BaseSplashScreenViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // viewDidAppear runs again whenever the splash reappears. Without this guard each appearance
    // would add another pair of observers and start a second timer.
    if (initLogicExecuted_)
        return;
    initLogicExecuted_ = true;

    // The delayed calls check this QPointer, so a splash destroyed during the 500 ms delay is
    // skipped.
    QPointer<BaseSplashScreenViewController> self(this);
    if (RemoteFeatureFlags::shouldWaitForFirebase()) {
        if (!RemoteFeatureFlags::firebaseConfigLoaded()) {
            NotificationCenter::defaultCenter().addObserver(
                this, QString::fromLatin1(kDidGetFirebaseConfig), [this](const Notification&) { didGetFibConfig(); });
            // A fetch that fails leaves nothing to wait for: go on at once, not after the timer.
            NotificationCenter::defaultCenter().addObserver(this, QString::fromLatin1(kRemoteConfigurationFetchFailed),
                                                            [this](const Notification&) { didFailToGetFibConfig(); });
        } else {
            // The configuration is already loaded, so there is nothing to wait for. The success
            // path runs after 500 ms.
            MainQueue::after(kContinueDelayMs, [self] {
                if (self)
                    self->handleFirebaseConfig();
            });
        }
    } else {
        // With no wait needed, the launch takes the failure path after 500 ms. That path also
        // removes observers, though none were added here.
        MainQueue::after(kContinueDelayMs, [self] {
            if (self)
                self->failToGetFirebaseConfig();
        });
    }

    // The timer is armed in every branch. On the 500 ms paths, completeLaunchLogic() stops it long
    // before its 4000 ms run out. Otherwise its timeout takes the failure path.
    noConnectionTimer_ = new QTimer(this);
    noConnectionTimer_->setSingleShot(true);
    connect(noConnectionTimer_, &QTimer::timeout, this, &BaseSplashScreenViewController::didFailToGetFibConfig);
    noConnectionTimer_->start(kNoConnectionTimeoutMs);
}

// A virtual entry point that subclasses can override. The base class only forwards to the private
// handler.
void BaseSplashScreenViewController::didGetFibConfig()
{
    handleFirebaseConfig();
}

void BaseSplashScreenViewController::handleFirebaseConfig()
{
    snmEventTracer::addEvent(QStringLiteral("didGetFirebaseConfig"));
    firebaseConfigHandled_ = true;
    continueLaunchIfReady();
}

void BaseSplashScreenViewController::didFailToGetFibConfig()
{
    failToGetFirebaseConfig();
}

void BaseSplashScreenViewController::failToGetFirebaseConfig()
{
    // Both notification observers are dropped, so a notification arriving after this cannot start
    // the launch logic again.
    NotificationCenter::defaultCenter().removeObserver(this);
    snmEventTracer::addEvent(QStringLiteral("failToGetFirebaseConfig"));
    firebaseConfigHandled_ = true;
    continueLaunchIfReady();
}

void BaseSplashScreenViewController::continueLaunchIfReady()
{
    // The only condition checked here is the finished wait. An override can add further conditions
    // before calling the base.
    if (firebaseConfigHandled_)
        completeLaunchLogic();
}

void BaseSplashScreenViewController::completeLaunchLogic()
{
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    // The timer is null once a previous run has cleared it. deleteLater is used because this can
    // run from inside the timer's own timeout signal, and Qt does not allow deleting a QObject
    // during its own signal emission.
    if (noConnectionTimer_) {
        noConnectionTimer_->stop();
        noConnectionTimer_->deleteLater();
        noConnectionTimer_ = nullptr;
    }
    // The icon is reported only after the icon step has stored its flag. An empty alternate name
    // means the primary icon and is reported as "defaultIcon".
    if (UserDefaults::standard().boolForKey(QString::fromLatin1(kAppIconSelectedKey))) {
        const QString iconName = Application::shared().alternateIconName();
        snmEventTracer::setAmplitudeUserProperties(
            {{QStringLiteral("iconKey"), iconName.isEmpty() ? QStringLiteral("defaultIcon") : iconName}});
    }
}

void BaseSplashScreenViewController::setDeepLinkParser(std::shared_ptr<snmDeepLinkParser> parser)
{
    snmDeepLinkParser_ = std::move(parser);
}

void BaseSplashScreenViewController::appOnboardingFlowFinished(BaseAppOnboardingRouter*)
{
    ViewController* mainScreen = startMainScreen();
    // startMainScreen() answers null on a repeated report, so no second connection is made.
    if (!mainScreen)
        return;
    // Only a main screen the user has really seen ends onboarding for good; until then the
    // next launch runs the flow again.
    connect(mainScreen, &ViewController::appeared, mainScreen, [] { OnboardingLaunch::markFlowFinished(); },
            Qt::SingleShotConnection);
}

std::shared_ptr<AnimatedTransitioning> BaseSplashScreenViewController::animationControllerForPresentedController(
    ViewController* presented)
{
    // Only a navigation stack whose top is a MainScreen gets the custom reveal. Any other
    // presented screen gets nullptr, and the built-in transition runs.
    auto* stack = qobject_cast<NavigationController*>(presented);
    ViewController* top = stack ? stack->topViewController() : nullptr;
    if (!dynamic_cast<MainScreen*>(top))
        return nullptr;
    // The animator is kept in animator_ so it stays alive for the transition and can be read back
    // through animator().
    animator_ = std::make_shared<UniversalMainViewAnimator>();
    return animator_;
}

void BaseSplashScreenViewController::startOnboardingOrMainScreen()
{
    // A null router sends the launch straight to the main screen.
    if (const auto router = OnboardingLaunch::routerForLaunch(this))
        router->nextOnboardingStep();  // the first step holds the router from now on
    else
        startMainScreen();
}

void BaseSplashScreenViewController::presentViewController(ViewController* screen, BaseAppOnboardingRouter*, bool animated)
{
    // Adapts the delegate's signature to the view controller's own presentation. The router
    // argument is not used.
    ViewController::presentViewController(screen, animated);
}

ViewController* BaseSplashScreenViewController::startMainScreen()
{
    if (mainScreenRequested_) {
        // A flow may report its end more than once (a step asks for the next one after the
        // last), and the launch may go on after it; a second main screen would never show.
        qCWarning(lcBaseSplash) << "The main screen is already on its way; not starting another";
        return nullptr;
    }
    mainScreenRequested_ = true;
    // The main screen is started without animation. The reveal comes from mainScreenTransition_
    // instead.
    ViewController* mainScreen = MainViewControllerWrapper::startMainViewControllerAnimated(false, mainScreenTransition_);
    if (snmDeepLinkParser_) {
        // The main navigation stack goes back to its root, the main screen, which takes it.
        ViewController* receiver = mainScreen;
        if (auto* stack = dynamic_cast<NavigationController*>(mainScreen)) {
            // Popping to the root first makes the link land on the main screen rather than on
            // whatever screen was left on top of the stack.
            stack->popToRootViewControllerAnimated(false);
            receiver = stack->topViewController();
        }
        if (auto* linked = dynamic_cast<snmDeepLinkedViewController*>(receiver))
            linked->setDeepLinkParser(snmDeepLinkParser_);
        // The parser is released after the hand-over, so a destination arriving during the launch
        // is delivered once.
        snmDeepLinkParser_.reset();
    }
    emit mainScreenStarted(mainScreen);
    return mainScreen;
}
