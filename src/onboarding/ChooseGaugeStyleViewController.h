#pragma once
#include <memory>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class ChooseGaugeStyleView;

/// The gauge chooser (scene "selectGaugeViewController" of the "OnboardingSteps" storyboard):
/// the user picks the default circle (1), the divided round (2) or the arrowed gauge (3) and
/// confirms. Confirming stores "onboarding.iconsAndGaugesWasShown" and the gauge type
/// (AppSettingsState, which also swaps the arrowed gauge's response time), then goes on with
/// the onboarding router, or returns to the screen that pushed it (the settings list, or the
/// main screen after a click on its gauge). Nothing is stored before the user confirms.
/// Main thread only.
class ChooseGaugeStyleViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    explicit ChooseGaugeStyleViewController(QObject* parent = nullptr);

    /// The type chosen on the screen; the stored one at first, 0 when none is stored.
    qint64 selectedGaugeType() const { return selectedGaugeType_; }
    void defaultGaugeSelected();
    void dividedGaugeSelected();
    void arrowedGaugeSelected();
    /// The continue button.
    void applyAction();

    ChooseGaugeStyleView* scene() const;
    int preferredStatusBarStyle() const override;
    int supportedInterfaceOrientations() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void select(qint64 type);

    qint64 selectedGaugeType_ = 0;
};
