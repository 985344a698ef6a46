#pragma once
#include <optional>

#include "platform/device/ScreenType.h"
#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class Label;
class LottieAnimationView;
class PBStyledButton;
class QAbstractButton;
class QBoxLayout;

/// Puts a button into its busy state: disabled, at alpha 0.7, with a large white activity
/// indicator spinning in its centre. Main thread only.
void showLoadingIndicator(QAbstractButton* button);

/// The watch step (scene "loudOnWatchVC" of "OnboardingSteps"): the companion watch feature,
/// with continue and skip. Loading it stores "onboarding.loudOnWatchOnboardingShown", so the
/// routers offer it once. Continuing queues the explaining step ("loudOnWatchExplainVC") right
/// behind it and moves on; skipping shows the button busy and moves on without it (without a
/// router it dismisses the step). The layout follows the screen class and the Russian texts.
/// Main thread only.
class LoudOnWatchViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    /// Sizes by screen class; empty values keep the scene's own.
    struct Layout {
        std::optional<double> titleSize;
        std::optional<double> subtitleSize;
        std::optional<double> titleTop;
        std::optional<double> textLeading;
        std::optional<double> imageLeading;
    };
    static Layout layoutFor(ScreenType type, bool russian);
    static bool isIPad(ScreenType type);

    explicit LoudOnWatchViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    void continueButtonAction();
    void skipButtonActionWithSender(QAbstractButton* sender);

    Label* lblTitle() const { return lblTitle_; }
    Label* lblSubtitle() const { return lblSubtitle_; }
    PBStyledButton* btnContinue() const { return btnContinue_; }
    PBStyledButton* btnSkip() const { return btnSkip_; }
    /// Space above the title and the leading insets of the texts and the picture, points.
    double titleTop() const { return titleTop_; }
    double textLeading() const { return textLeading_; }
    double imageLeading() const { return imageLeading_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void applyInsets();

    Label* lblTitle_ = nullptr;
    Label* lblSubtitle_ = nullptr;
    PBStyledButton* btnContinue_ = nullptr;
    PBStyledButton* btnSkip_ = nullptr;
    QWidget* animationContainer_ = nullptr;
    LottieAnimationView* animationView_ = nullptr;
    QBoxLayout* textColumn_ = nullptr;
    QBoxLayout* imageRow_ = nullptr;
    double titleTop_ = 24;
    double textLeading_ = 24;
    double imageLeading_ = 24;
};

/// The explaining step ("loudOnWatchExplainVC"): how to open the watch app, and continue (the
/// router's next step, or a dismissal without a router).
class LoudOnWatchExplainViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    explicit LoudOnWatchExplainViewController(QObject* parent = nullptr);
    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    void continueButtonAction();
    PBStyledButton* btnContinue() const { return btnContinue_; }

protected:
    void loadView() override;

private:
    PBStyledButton* btnContinue_ = nullptr;
};
