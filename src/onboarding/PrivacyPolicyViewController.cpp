/*
 * Builds the privacy step and drives what happens on continue. loadView lays out a logo, a
 * scrolling title and body, and a bottom block of Continue plus two link buttons; viewDidLoad
 * sizes and fills them by device and remote flags. goNextAction records acceptance and asks for
 * the microphone. It then lets the router advance, or calls registerForRemotePushes, where one
 * callback moves on through goOn and the other fades the content and shows the permission overlay
 * after kOverlayDelayMs. continuing_ blocks repeat clicks until the router calls nextStepRefused.
 */
#include "onboarding/PrivacyPolicyViewController.h"

#include <QBoxLayout>
#include <QScrollBar>

#include "services/Constants.h"
#include "platform/device/DeviceProfile.h"
#include "shell/InAppBrowser.h"
#include "services/Localised.h"
#include "shell/PushNotificationPopupOverlay.h"
#include "services/RemoteFeatureFlags.h"
#include "platform/device/SafeArea.h"
#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "shell/snmPushNotificationService.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/OnboardingScrollView.h"
#include "onboarding/OnboardingStepLayout.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "platform/views/KeyboardActivation.h"

namespace {

/// Sizes by screen: the narrowest phones, the largest phones, tablets; 0 keeps the default.
struct PrivacyPolicySizes {
    // Space above the logo, points; 0 keeps topInset_ at its default of 24.
    int topInset = 0;
    // Title and body font sizes; 0 keeps the 24-point title and 16-point body set in loadView.
    double title = 0;
    double body = 0;
};

PrivacyPolicySizes privacyPolicySizes(const DeviceProfile& device)
{
    // The first match wins, and the width test comes before the tablet test. Example: a portrait
    // width of 320 at scale 2 gives 640, so {50, 20, 14}.
    if (device.portraitSize().width() * device.scale() <= 640)
        return {50, 20, 14};
    if (device.iPad())
        return {0, 32, 22};
    // Two native heights get the larger phone sizes; every other screen keeps all defaults.
    if (device.nativeHeight() == 2778 || device.nativeHeight() == 2796)
        return {0, 26, 17};
    return {};
}

}  // namespace

PrivacyPolicyViewController::PrivacyPolicyViewController(QObject* parent) : ViewController(parent) {}

PrivacyPolicyViewController::~PrivacyPolicyViewController() = default;

void PrivacyPolicyViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    column_ = OnboardingStepLayout::makeColumn(root);

    ivLogo_ = new ImageView(root);
    ivLogo_->setContentMode(ImageView::ContentMode::AspectFit);
    ivLogo_->setFixedHeight(120);
    // The summary names every service that receives something; on a small screen or in a
    // longer language it scrolls between the logo and the buttons rather than being cut off.
    auto* texts = new OnboardingScrollView(root);
    // Unlike the view's default of no bar, a bar shows here when the text overflows.
    texts->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A thin grey bar that reads on both schemes' backgrounds.
    texts->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { width: 4px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(128, 128, 128, 160); border-radius: 2px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    // No parent here; setWidget hands the page to the scroll view.
    auto* page = new QWidget;
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    lblTitle_ = OnboardingStepLayout::makeTitle(page);
    lblTitle_->setFont(AppFonts::gothamBoldFontWithSize(24));
    lblBody_ = OnboardingStepLayout::makeBody(page);
    pageColumn->addWidget(lblTitle_);
    pageColumn->addWidget(lblBody_);
    // Keeps a short text at the top of the scroll area instead of spreading it out.
    pageColumn->addStretch(1);
    texts->setWidget(page);

    vBottomViewContainer_ = new QWidget(root);
    auto* bottom = new QVBoxLayout(vBottomViewContainer_);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(6);
    btnContinue_ = OnboardingStepLayout::makePrimaryButton(vBottomViewContainer_);
    auto* links = new QHBoxLayout;
    btnTerms_ = new PBStyledButton(vBottomViewContainer_);
    btnPrivacy_ = new PBStyledButton(vBottomViewContainer_);
    for (PBStyledButton* link : {btnTerms_, btnPrivacy_}) {
        link->setTitleColor(PaletteColor::named(QStringLiteral("bodyTextColor")));
        link->setTitleFont(AppFonts::gothamBookFontWithSize(13));
        link->setFixedHeight(32);
        link->setCursor(Qt::PointingHandCursor);
        links->addWidget(link);
    }
    bottom->addWidget(btnContinue_);
    bottom->addLayout(links);

    column_->addWidget(ivLogo_);
    column_->addWidget(texts, 1);
    column_->addWidget(vBottomViewContainer_);
    root->setTopView(ivLogo_);
    root->setBottomView(vBottomViewContainer_);

    connect(btnContinue_, &QAbstractButton::clicked, this, &PrivacyPolicyViewController::goNextAction);
    connect(btnTerms_, &QAbstractButton::clicked, this, &PrivacyPolicyViewController::termsOfUseAction);
    connect(btnPrivacy_, &QAbstractButton::clicked, this, &PrivacyPolicyViewController::privacyPolicyAction);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void PrivacyPolicyViewController::viewDidLoad()
{
    // Every part that showPermissionOverlay fades starts fully opaque, before the base class's
    // viewDidLoad runs.
    for (QWidget* part : {static_cast<QWidget*>(ivLogo_), static_cast<QWidget*>(lblTitle_),
                          static_cast<QWidget*>(lblBody_), vBottomViewContainer_})
        ViewTools::setAlpha(part, 1);
    ViewController::viewDidLoad();

    // The remote flag picks the logo; logoName_ keeps the name for logoName().
    logoName_ = RemoteFeatureFlags::shouldShowShieldInitially() ? QStringLiteral("shield") : QStringLiteral("privacyPolicyLogo");
    ivLogo_->setImage(ImageAssets::tinted(ImageAssets::imageNamed(logoName_, QSizeF(120, 120)), QColor(0xE13D4B)));
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Onboarding Privacy Longread Screen"));

    // Below a tall status area the links move closer to the bottom edge.
    if (SafeArea::top() > 25)
        column_->setContentsMargins(column_->contentsMargins() - QMargins(0, 0, 0, 6));

    const PrivacyPolicySizes sizes = privacyPolicySizes(DeviceProfile::current());
    // topInset_ stays 24 unless the table gives a value; the spacing goes in at index 0, above the
    // logo.
    if (sizes.topInset > 0)
        topInset_ = sizes.topInset;
    column_->insertSpacing(0, topInset_);
    // A size is replaced only where the table gives a non-zero value.
    if (sizes.title > 0)
        lblTitle_->setFont(AppFonts::fontWithSize(lblTitle_->font(), sizes.title));
    if (sizes.body > 0)
        lblBody_->setFont(AppFonts::fontWithSize(lblBody_->font(), sizes.body));

    LabelText::setTextWithLineSpacing(*lblTitle_, localised(QStringLiteral("onboarding.privacy_title")), 6);
    LabelText::setBody(*lblBody_, localised(QStringLiteral("onboarding.privacy_body")));
    btnContinue_->setTitle(localised(QStringLiteral("Continue")));
    btnTerms_->setTitle(localised(QStringLiteral("onboarding.terms_of_use")));
    btnPrivacy_->setTitle(localised(QStringLiteral("onboarding.privacy_policy")));
}

void PrivacyPolicyViewController::goNextAction()
{
    if (continuing_)
        return;  // one answer is enough; a second click must not ask twice
    // Set before any asynchronous work, so clicks during the permission questions are ignored.
    continuing_ = true;
    // Acceptance is stored at the click, before any permission answer, so it is recorded even if
    // the flow stops later.
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::privacyPolicyAccepted));
    QPointer<PrivacyPolicyViewController> self(this);
    // The microphone answer is ignored; either way the flow goes on. The rest is posted to the
    // main queue and checked against self, since the screen may be gone when it runs.
    Utils::checkMicrophonePermissionsWithCompletionBlock([self](bool) {
        MainQueue::async([self] {
            if (!self)
                return;
            const auto router = self->router();
            // A queued notification step asks for notifications itself, so only then does this
            // screen skip asking.
            if (router && router->pushNotificationViewInQueue())
                router->nextOnboardingStep();
            else
                self->registerForRemotePushes();
        });
    });
}

void PrivacyPolicyViewController::nextStepRefused()
{
    continuing_ = false;  // the user can answer again rather than face a dead Continue
}

void PrivacyPolicyViewController::registerForRemotePushes()
{
    QPointer<PrivacyPolicyViewController> self(this);
    snmPushNotificationService::sharedService().registerForRemoteNotificationFrom(
        QStringLiteral("PrivacyPolicyViewController"),
        [self](int) {
            MainQueue::async([self] {
                if (self)
                    self->goOn();
            });
        },
        [self] {
            // The overlay waits kOverlayDelayMs so that it follows the announcement that the
            // question is about to show.
            MainQueue::after(kOverlayDelayMs, [self] {
                if (self)
                    self->showPermissionOverlay();
            });
        });
}

void PrivacyPolicyViewController::goOn()
{
    // With no router the screen stays as it is.
    if (const auto router = this->router())
        router->nextOnboardingStep();
}

void PrivacyPolicyViewController::showPermissionOverlay()
{
    // kFadeDurationMs is milliseconds and the animator takes seconds: 300 becomes 0.3, with no
    // delay.
    ViewPropertyAnimator::animate(kFadeDurationMs / 1000.0, 0, TimingCurve::easeInOut(), [this](ViewPropertyAnimator& a) {
        for (QWidget* part : {static_cast<QWidget*>(lblBody_), static_cast<QWidget*>(lblTitle_),
                              static_cast<QWidget*>(ivLogo_), vBottomViewContainer_})
            a.addAlphaAnimation(part, 0);
    });
    // Assigning a new overlay destroys any earlier one held in overlayView_.
    overlayView_ = std::make_unique<PushNotificationPopupOverlay>(this);
    overlayView_->showOverlay();
}

void PrivacyPolicyViewController::termsOfUseAction()
{
    InAppBrowser::openTermsOfUser(this);
}

void PrivacyPolicyViewController::privacyPolicyAction()
{
    InAppBrowser::openPrivacyPolicy(this);
}
