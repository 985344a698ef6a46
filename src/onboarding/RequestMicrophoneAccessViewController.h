#pragma once
#include <memory>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class AnimatedTransitioning;
class Label;
class LottieAnimationView;
class PBStyledButton;

/// The microphone step (scene "requestMicrophonePermission" of "NewOnboarding"): why the meter
/// needs the microphone, a looping microphone animation and an allow button. Allowing asks for
/// the microphone (our own question while undecided); whatever the answer, the segue
/// "notificationAccess" then leads to the notification step, which slides in.
/// Main thread only.
class RequestMicrophoneAccessViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    static constexpr auto kNotificationSegue = "notificationAccess";

    explicit RequestMicrophoneAccessViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

    void grantAccessAction();

    PBStyledButton* btnGrantAccess() const { return btnGrantAccess_; }
    Label* titleLabel() const { return titleLabel_; }
    Label* lblDescription() const { return lblDescription_; }
    QWidget* animationContainer() const { return animationContainer_; }
    LottieAnimationView* animationView() const { return animationView_; }
    std::shared_ptr<AnimatedTransitioning> slideAnimator() const { return slideAnimator_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<AnimatedTransitioning> slideAnimator_;
    PBStyledButton* btnGrantAccess_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* lblDescription_ = nullptr;
    QWidget* animationContainer_ = nullptr;
    LottieAnimationView* animationView_ = nullptr;
};
