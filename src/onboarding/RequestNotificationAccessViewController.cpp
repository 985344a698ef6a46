/*
 * Builds and runs the notification step. The layout matches the microphone step plus a skip
 * button, and the notification animation plays once on each appearance. Allowing registers with
 * the push-notification service: its answer moves the router on, and its other callback brings up
 * the permission overlay after a delay. The reveal then fades the step's parts while the
 * description glides to the overlay's text. Skipping records the choice and moves the router on.
 */
#include "onboarding/RequestNotificationAccessViewController.h"

#include <QBoxLayout>

#include "services/Constants.h"
#include "services/Localised.h"
#include "shell/PushNotificationPopupOverlay.h"
#include "services/snmEventTracer.h"
#include "shell/snmPushNotificationService.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/OnboardingStepLayout.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "platform/views/KeyboardActivation.h"

RequestNotificationAccessViewController::RequestNotificationAccessViewController(QObject* parent) : ViewController(parent) {}

// Defined here, where PushNotificationPopupOverlay is a complete type, because unique_ptr needs
// that to delete it.
RequestNotificationAccessViewController::~RequestNotificationAccessViewController() = default;

void RequestNotificationAccessViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    QVBoxLayout* column = OnboardingStepLayout::makeColumn(root);
    animationContainer_ = new QWidget(root);
    titleLabel_ = OnboardingStepLayout::makeTitle(root);
    lblDescription_ = OnboardingStepLayout::makeBody(root);
    btnGrantAccess_ = OnboardingStepLayout::makePrimaryButton(root);
    btnSkip_ = OnboardingStepLayout::makeSecondaryButton(root);
    column->addWidget(animationContainer_, 1);
    column->addWidget(titleLabel_);
    column->addWidget(lblDescription_);
    column->addSpacing(12);
    column->addWidget(btnGrantAccess_);
    column->addWidget(btnSkip_);
    connect(btnGrantAccess_, &QAbstractButton::clicked, this, &RequestNotificationAccessViewController::grantAccessAction);
    connect(btnSkip_, &QAbstractButton::clicked, this, &RequestNotificationAccessViewController::skipAction);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void RequestNotificationAccessViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Push onboarding screen"));
    LabelText::setWithText(*titleLabel_, localised(QStringLiteral("onboarding.notificaiton_title")), 40, 12);
    LabelText::setWithText(*lblDescription_, localised(QStringLiteral("onboarding.allowNotifications")), 16, 9);
    btnGrantAccess_->setTitle(localised(QStringLiteral("onboarding.Allow")));
    btnSkip_->setTitle(localised(QStringLiteral("onboarding.Skip")));
    animationView_ = OnboardingStepLayout::addAnimation(animationContainer_, QStringLiteral("notif"));
}

void RequestNotificationAccessViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Plays from start to end on each appearance, with no loop mode set.
    animationView_->play(0, 1);
}

void RequestNotificationAccessViewController::grantAccessAction()
{
    QPointer<RequestNotificationAccessViewController> self(this);
    // The first callback receives the answer and ignores its value. The second schedules the
    // overlay. Both defer to the main queue and check the QPointer.
    snmPushNotificationService::sharedService().registerForRemoteNotificationFrom(
        QStringLiteral("RequestNotificationViewController"),
        [self](int) {
            MainQueue::async([self] {
                if (!self)
                    return;
                // Without a router the answer leaves the screen where it is.
                if (const auto router = self->router())
                    router->nextOnboardingStep();
            });
        },
        [self] {
            // Waits kOverlayDelayMs (500 ms) before revealing.
            MainQueue::after(kOverlayDelayMs, [self] {
                if (self)
                    self->revealOverlay();
            });
        });
}

void RequestNotificationAccessViewController::revealOverlay()
{
    // The overlay belongs to this controller, and a second reveal replaces and destroys the first.
    overlay_ = std::make_unique<PushNotificationPopupOverlay>(this);
    overlay_->showOverlay();
    QPointer<Label> overlayText = overlay_->lblDescription();
    // The overlay's own text stays hidden until the glide ends, so only one copy of the text is
    // seen.
    if (overlayText)
        overlayText->hide();
    QPointer<Label> ownText = lblDescription_;
    ViewPropertyAnimator::animate(
        kRevealDurationMs / 1000.0, 0, TimingCurve::easeInOut(),
        [this, overlayText](ViewPropertyAnimator& a) {
            // Everything but the description fades out.
            for (QWidget* part : {static_cast<QWidget*>(btnGrantAccess_), static_cast<QWidget*>(btnSkip_),
                                  static_cast<QWidget*>(titleLabel_), animationContainer_})
                a.addAlphaAnimation(part, 0);
            if (overlayText) {
                // The description glides to where the overlay's text will stand.
                const QPoint target = overlayText->parentWidget()->mapTo(view(), overlayText->geometry().center());
                // The root view serves as a common space, so the target is mapped out of the
                // overlay text's parent and into the description's parent.
                const QPoint inOwnParent = lblDescription_->parentWidget()->mapFrom(view(), target);
                QRect frame = lblDescription_->geometry();
                frame.moveCenter(inOwnParent);
                a.addFrameAnimation(lblDescription_, frame);
            }
        },
        [overlayText, ownText](bool finished) {
            // When cut short, the overlay text stays hidden and the step's own description stays
            // visible.
            if (!finished)
                return;
            if (overlayText)
                overlayText->show();
            // The description becomes invisible instead of hidden, so it keeps its place in the
            // layout while the overlay's text takes over.
            if (ownText)
                ViewTools::setAlpha(ownText, 0);
        });
}

void RequestNotificationAccessViewController::skipAction()
{
    // The user property, the stored flag and the event are all recorded before moving on.
    snmEventTracer::setAmplitudeUserProperties({{QStringLiteral("permPush"), QStringLiteral("Skipped")}});
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::pushRequestSkipped));
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Skip notification request"));
    // Without a router the skip is still recorded, but the screen stays.
    if (const auto router = this->router())
        router->nextOnboardingStep();
}
