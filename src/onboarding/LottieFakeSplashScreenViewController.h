#pragma once
#include "onboarding/BaseSplashScreenViewController.h"

class LottieAnimationView;

/// The animated launch splash (scene "animatedSplash" of "FakeSplashScreen"): the "db_splash"
/// animation, a square as wide as the screen and centred, plays once when the launch goes on;
/// when it ends the first-start processing runs again (adding only what was not recorded) and
/// onboarding (until it has finished once) or the main screen is started. When the animation
/// cannot be loaded the splash goes straight on.
/// Main thread only.
class LottieFakeSplashScreenViewController : public BaseSplashScreenViewController {
    Q_OBJECT
public:
    static constexpr auto kAnimationName = "db_splash";

    explicit LottieFakeSplashScreenViewController(QObject* parent = nullptr);

    LottieAnimationView* animationView() const { return animationView_; }
    void completeLaunchLogic() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void animationFinished();

    LottieAnimationView* animationView_ = nullptr;
};
