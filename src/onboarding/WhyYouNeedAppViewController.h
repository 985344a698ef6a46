#pragma once
#include <QString>

#include <array>
#include <memory>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"
#include "ui/SeparateSlideWithButtonsAnimator.h"

class AnimatedTransitioning;
class Label;
class snmAnimateButtonView;

/// The use-reason step (scene "whyYouNeedApp" of "OnboardingSteps"): why the user needs the
/// meter, four answers. The first tap counts: every answer stops taking touches, the tapped one
/// plays its animation and then the choice becomes the user's segment (the router's use reason,
/// analytics, the push service's "segment" tag and its "Segment selected" event) and the flow
/// goes on. Without a router the choice is reported and the screen stays.
/// Main thread only.
class WhyYouNeedAppViewController : public ViewController,
                                    public OnboardingRouterViewControllerProtocol,
                                    public WhyYouNeedAppViewControllerParts {
    Q_OBJECT
public:
    /// What one answer reports: the analytics segment, the push tag and the push event value.
    struct Segment {
        QString segment;
        QString tag;
        QString eventValue;
    };
    /// Answers 0 (curiosity) to 3 (ear health).
    static Segment segmentForUseReason(int index);

    explicit WhyYouNeedAppViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    /// A tap on `option` (one of the four answers).
    void itemTapped(snmAnimateButtonView* option);
    /// Applies answer `index` (0 to 3).
    void applyUseReason(int index);
    /// A slide for every screen this one presents.
    std::shared_ptr<AnimatedTransitioning> simpleAnimator() const { return simpleAnimator_; }

    QWidget* btnFirst() const override;
    QWidget* btnSecond() const override;
    QWidget* btnThird() const override;
    QWidget* btnFourth() const override;
    snmAnimateButtonView* option(int index) const { return options_.at(index); }
    Label* lblTitle() const { return lblTitle_; }
    Label* lblDescription() const { return lblDescription_; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::array<snmAnimateButtonView*, 4> options_{};
    Label* lblTitle_ = nullptr;
    Label* lblDescription_ = nullptr;
    std::shared_ptr<AnimatedTransitioning> simpleAnimator_;
};
