#pragma once
#include <memory>

#include "platform/views/ViewController.h"
#include "ui/SeparateSlideWithButtonsAnimator.h"

class AnimatedTransitioning;
class Label;
class LottieAnimationView;
class PBStyledButton;
class TransitioningDelegate;

/// The welcome screen (scene "welcomeVC" of "OnboardingSteps"): the first frame of the "prof"
/// animation, "welcome" and the product name, and a continue button whose segue "goNext" leads
/// to the use-reason screen. That move is the split slide with the answer buttons flying in;
/// any other screen it presents slides in. Full screen, portrait only.
/// Main thread only.
class WelcomeScreenViewController : public ViewController, public WelcomeScreenViewControllerParts {
    Q_OBJECT
public:
    static constexpr auto kGoNextSegue = "goNext";

    explicit WelcomeScreenViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

    void goNextAction();
    /// The split slide for the use-reason screen, a simple slide for any other.
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController* presented) const;

    QWidget* animationContainer() const override { return animationContainer_; }
    PBStyledButton* btnWelcomeContinue() const { return btnWelcomeContinue_; }
    Label* lblWelcome1() const { return lblWelcome1_; }
    LottieAnimationView* animationView() const { return animationView_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<AnimatedTransitioning> slideAnimator_;
    std::shared_ptr<AnimatedTransitioning> simpleSlideAnimator_;
    std::shared_ptr<TransitioningDelegate> presentationTransition_;
    QWidget* animationContainer_ = nullptr;
    PBStyledButton* btnWelcomeContinue_ = nullptr;
    Label* lblWelcome1_ = nullptr;
    LottieAnimationView* animationView_ = nullptr;
};
