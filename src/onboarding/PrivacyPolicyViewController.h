#pragma once
#include <memory>

#include "services/snmAmplitudeEventObjectId.h"
#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class ImageView;
class Label;
class PBStyledButton;
class PushNotificationPopupOverlay;
class QVBoxLayout;

/// The first onboarding step ("privacyPolicyVC"): a short privacy and terms page with links to
/// the full texts and a continue button. Continuing stores "PRIVACY_POLICY_ACCCEPTED" YES and
/// asks for the microphone; with any answer the flow goes on: to the router's next step when the
/// notification step is queued (it asks for notifications itself), otherwise this screen asks
/// for notifications first, covering its content with the permission overlay while the question
/// is up, and then goes on.
/// Main thread only.
class PrivacyPolicyViewController : public ViewController,
                                    public OnboardingRouterViewControllerProtocol,
                                    public snmAmplitudeEventObjectId {
    Q_OBJECT
public:
    /// Delay between "the question is about to show" and the overlay.
    static constexpr int kOverlayDelayMs = 500;
    static constexpr int kFadeDurationMs = 300;

    explicit PrivacyPolicyViewController(QObject* parent = nullptr);
    ~PrivacyPolicyViewController() override;

    QString amplitudeId() const override { return QStringLiteral("OnboardingPrivacyPolicyViewController"); }
    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    /// The continue button.
    void goNextAction();
    /// Asks for notification permission from this screen, then goes on.
    void registerForRemotePushes();
    void termsOfUseAction();
    void privacyPolicyAction();
    void nextStepRefused() override;

    QWidget* vBottomViewContainer() const { return vBottomViewContainer_; }
    ImageView* ivLogo() const { return ivLogo_; }
    /// The logo's image name: "shield" or "privacyPolicyLogo".
    QString logoName() const { return logoName_; }
    Label* lblTitle() const { return lblTitle_; }
    Label* lblBody() const { return lblBody_; }
    PBStyledButton* btnContinue() const { return btnContinue_; }
    PBStyledButton* btnTerms() const { return btnTerms_; }
    PBStyledButton* btnPrivacy() const { return btnPrivacy_; }
    /// Space above the logo, points.
    int topInset() const { return topInset_; }
    PushNotificationPopupOverlay* overlayView() const { return overlayView_.get(); }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void goOn();
    void showPermissionOverlay();

    std::unique_ptr<PushNotificationPopupOverlay> overlayView_;
    QWidget* vBottomViewContainer_ = nullptr;
    ImageView* ivLogo_ = nullptr;
    Label* lblTitle_ = nullptr;
    Label* lblBody_ = nullptr;
    PBStyledButton* btnContinue_ = nullptr;
    PBStyledButton* btnTerms_ = nullptr;
    PBStyledButton* btnPrivacy_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QString logoName_;
    int topInset_ = 24;
    bool continuing_ = false;
};
