/*
 * Builds and runs the microphone step. loadView stacks the animation container, title, description
 * and allow button. viewDidLoad logs the visit, fills the texts and creates the animation, which
 * viewDidAppear then loops. Allowing asks for microphone permission and, whatever the answer,
 * follows the notification segue on the main queue. prepareForSegue gives the destination a
 * delegate that hands back this screen's single slide animator.
 */
#include "onboarding/RequestMicrophoneAccessViewController.h"

#include <QBoxLayout>

#include "services/Localised.h"
#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "onboarding/OnboardingStepLayout.h"
#include "onboarding/OnboardingTransitions.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/Storyboard.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "ui/SimpleSlideAnimator.h"
#include "platform/views/KeyboardActivation.h"

// One slide animator is made here and shared by every segue this screen starts.
RequestMicrophoneAccessViewController::RequestMicrophoneAccessViewController(QObject* parent)
    : ViewController(parent), slideAnimator_(std::make_shared<SimpleSlideAnimator>())
{
}

void RequestMicrophoneAccessViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    QVBoxLayout* column = OnboardingStepLayout::makeColumn(root);
    animationContainer_ = new QWidget(root);
    titleLabel_ = OnboardingStepLayout::makeTitle(root);
    lblDescription_ = OnboardingStepLayout::makeBody(root);
    btnGrantAccess_ = OnboardingStepLayout::makePrimaryButton(root);
    // Stretch factor 1 gives the animation container all the spare height.
    column->addWidget(animationContainer_, 1);
    column->addWidget(titleLabel_);
    column->addWidget(lblDescription_);
    column->addSpacing(12);
    column->addWidget(btnGrantAccess_);
    connect(btnGrantAccess_, &QAbstractButton::clicked, this, &RequestMicrophoneAccessViewController::grantAccessAction);
    // Runs after every button has been created, so all of them are covered.
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void RequestMicrophoneAccessViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Mic onboarding screen"));
    LabelText::setWithText(*titleLabel_, localised(QStringLiteral("onboarding.microphone_title")), 40, 12);
    LabelText::setWithText(*lblDescription_, localised(QStringLiteral("onboarding.weNeedMicAccess")), 16, 9);
    btnGrantAccess_->setTitle(localised(QStringLiteral("onboarding.Allow")));
    // viewDidAppear dereferences animationView_, so viewDidLoad must run before the screen
    // appears.
    animationView_ = OnboardingStepLayout::addAnimation(animationContainer_, QStringLiteral("microphone"));
}

void RequestMicrophoneAccessViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    animationView_->setLoopMode(LottieAnimationView::LoopMode::Loop);
    // Starting from the current progress resumes the loop on a reappearance instead of restarting
    // it.
    animationView_->play(animationView_->currentProgress(), 1);
}

void RequestMicrophoneAccessViewController::grantAccessAction()
{
    QPointer<RequestMicrophoneAccessViewController> self(this);
    // The answer is ignored. The completion is moved to the main queue, and the QPointer skips the
    // segue if the screen is gone.
    Utils::checkMicrophonePermissionsWithCompletionBlock([self](bool) {
        MainQueue::async([self] {
            if (self)
                self->performSegueWithIdentifier(QString::fromLatin1(kNotificationSegue));
        });
    });
}

void RequestMicrophoneAccessViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    ViewController::prepareForSegue(segue, sender);
    // The delegate keeps its own copy of the shared pointer, so the animator lives on with it.
    auto animator = slideAnimator_;
    segue.destinationViewController()->setTransitioningDelegate(
        std::make_shared<StepPresentationTransition>([animator](ViewController*) { return animator; }));
}
