#pragma once
#include <QString>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class ImageView;
class Label;
class LottieAnimationView;
class PBStyledButton;
class QVBoxLayout;

/// What the profile-introduction animators reach on either screen.
class ProfilesOnboardingViewControllerProtocol {
public:
    virtual ~ProfilesOnboardingViewControllerProtocol() = default;
    virtual PBStyledButton* btnNext() const = 0;
    virtual PBStyledButton* btnClose() const = 0;
};

/// A screen of the microphone-profile introduction ("ProfilesOnboarding"): a title, the screen's
/// own content, a next button and a close button. Next asks the router for its next step, close
/// leaves the flow; the close button shows only under a router that may be left, at the
/// remotely configured alpha (invisible until the remote values arrive). Without a router both
/// buttons do nothing. The airpods and other-microphones scenes are this class with their texts
/// and picture. Portrait only. Main thread only.
class ProfilesOnboardingBaseViewController : public ViewController,
                                             public OnboardingRouterViewControllerProtocol,
                                             public ProfilesOnboardingViewControllerProtocol {
    Q_OBJECT
public:
    /// `titleKey`/`descriptionKey` (localisation keys) and `imageName` fill the scenes that have
    /// no class of their own; empty for the subclasses, which fill their own content.
    explicit ProfilesOnboardingBaseViewController(QString titleKey = {}, QString descriptionKey = {},
                                                  QString imageName = {}, QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    void nextViewAction();
    void closeButtonAction();

    Label* lblTitle() const { return lblTitle_; }
    PBStyledButton* btnNext() const override { return btnNext_; }
    PBStyledButton* btnClose() const override { return btnClose_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    /// Adds the screen's own content between the title and the next button.
    virtual void addContent(QWidget* root, QVBoxLayout* column);

private:
    QString titleKey_;
    QString descriptionKey_;
    QString imageName_;
    Label* lblTitle_ = nullptr;
    PBStyledButton* btnNext_ = nullptr;
    PBStyledButton* btnClose_ = nullptr;
};

/// The first screen ("profilesOnboardingInitial"): the title over the looping "db_microphones"
/// animation, which plays while the screen is shown.
class ProfilesOnboardingInitialViewController : public ProfilesOnboardingBaseViewController {
    Q_OBJECT
public:
    using ProfilesOnboardingBaseViewController::ProfilesOnboardingBaseViewController;

    QWidget* animationContainerView() const { return animationContainerView_; }
    LottieAnimationView* animationView() const { return animationView_; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void addContent(QWidget* root, QVBoxLayout* column) override;

private:
    QWidget* animationContainerView_ = nullptr;
    LottieAnimationView* animationView_ = nullptr;
};

/// The supported-microphones screen ("profilesOnboardingHeadphones"): a description and the
/// three microphones with built-in profiles.
class ProfilesOnboardingHeadphonesViewController : public ProfilesOnboardingBaseViewController {
    Q_OBJECT
public:
    using ProfilesOnboardingBaseViewController::ProfilesOnboardingBaseViewController;

    Label* lblDescription() const { return lblDescription_; }
    Label* lblOption1Title() const { return lblOptionTitles_[0]; }
    Label* lblOption2Title() const { return lblOptionTitles_[1]; }
    Label* lblOption3Title() const { return lblOptionTitles_[2]; }

protected:
    void viewDidLoad() override;
    void addContent(QWidget* root, QVBoxLayout* column) override;

private:
    Label* lblDescription_ = nullptr;
    Label* lblOptionTitles_[3] = {};
};
