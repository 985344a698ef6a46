#pragma once
#include <memory>

#include "platform/views/ViewController.h"

class AnimatedTransitioning;
class Label;
class LottieAnimationView;
class PBStyledButton;

/// The two-modes screen (scene "appHasTwoModesVC" of "OnboardingSteps"): the meter upright, the
/// analyser sideways, with the looping "modes" animation. Its button does nothing on its own;
/// the scene's presenter dismisses the screen. Screens it presents use the separate slide.
/// Main thread only.
class AppHasTwoModesViewController : public ViewController {
    Q_OBJECT
public:
    explicit AppHasTwoModesViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    void getItAction() {}
    std::shared_ptr<AnimatedTransitioning> slideAnimator() const { return slideAnimator_; }

    PBStyledButton* btnGetIt() const { return btnGetIt_; }
    Label* titleLabel() const { return titleLabel_; }
    Label* lblDescription() const { return lblDescription_; }
    LottieAnimationView* animationView() const { return animationView_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    std::shared_ptr<AnimatedTransitioning> slideAnimator_;
    PBStyledButton* btnGetIt_ = nullptr;
    Label* titleLabel_ = nullptr;
    Label* lblDescription_ = nullptr;
    QWidget* animationContainer_ = nullptr;
    LottieAnimationView* animationView_ = nullptr;
};
