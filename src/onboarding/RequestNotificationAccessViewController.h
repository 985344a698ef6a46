#pragma once
#include <memory>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class Label;
class LottieAnimationView;
class PBStyledButton;
class PushNotificationPopupOverlay;

/// The notification step (scene "requestNotificationPermission" of "NewOnboarding"): why the
/// meter sends notifications, with allow and skip. Allowing asks the push-notification service;
/// while its question is up the permission overlay covers the step and the step's description
/// glides to the overlay's text. Any answer goes on to the router's next step. Skipping stores
/// "push_request_skipped" (so the main screen does not ask at its first start) and goes on.
/// Main thread only.
class RequestNotificationAccessViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    static constexpr int kOverlayDelayMs = 500;
    static constexpr int kRevealDurationMs = 300;

    explicit RequestNotificationAccessViewController(QObject* parent = nullptr);
    ~RequestNotificationAccessViewController() override;

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    void grantAccessAction();
    void skipAction();

    PBStyledButton* btnGrantAccess() const { return btnGrantAccess_; }
    PBStyledButton* btnSkip() const { return btnSkip_; }
    Label* titleLabel() const { return titleLabel_; }
    Label* lblDescription() const { return lblDescription_; }
    QWidget* animationContainer() const { return animationContainer_; }
    LottieAnimationView* animationView() const { return animationView_; }
    PushNotificationPopupOverlay* overlay() const { return overlay_.get(); }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void revealOverlay();

    PBStyledButton* btnGrantAccess_ = nullptr;
    PBStyledButton* btnSkip_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* lblDescription_ = nullptr;
    QWidget* animationContainer_ = nullptr;
    LottieAnimationView* animationView_ = nullptr;
    std::unique_ptr<PushNotificationPopupOverlay> overlay_;
};
