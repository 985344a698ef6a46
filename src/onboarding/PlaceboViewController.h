#pragma once
#include <array>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class Label;
class OnboardingScrollView;
class PBStyledButton;

/// The placebo step (scene "placeboViewController" of "OnboardingSteps"): a long read on how the
/// meter measures that asks nothing and changes nothing, the neutral step the flows can show in
/// place of one that does. The page sits in an OnboardingScrollView whose preview scroll plays
/// once the step has appeared; Continue, below the page, goes to the router's next step (without
/// a router the screen closes itself).
/// Main thread only.
class PlaceboViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    static constexpr int kSectionCount = 4;

    explicit PlaceboViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    void continueAction();

    OnboardingScrollView* scrollView() const { return scrollView_; }
    Label* lblTitle() const { return lblTitle_; }
    Label* sectionTitle(int index) const { return sectionTitles_.at(index); }
    Label* sectionBody(int index) const { return sectionBodies_.at(index); }
    PBStyledButton* btnContinue() const { return btnContinue_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    OnboardingScrollView* scrollView_ = nullptr;
    Label* lblTitle_ = nullptr;
    std::array<Label*, kSectionCount> sectionTitles_{};
    std::array<Label*, kSectionCount> sectionBodies_{};
    PBStyledButton* btnContinue_ = nullptr;
};
