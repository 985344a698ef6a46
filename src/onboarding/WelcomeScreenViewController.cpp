/*
 * Builds the welcome step and sends its continue button on to the next screen. loadView lays out a
 * top area with the animation container and title above a bottom area with the continue button,
 * and viewDidLoad then fills these with the "prof" animation and localised text. A click runs
 * goNextAction, which performs the "goNext" segue. prepareForSegue hands a
 * WhyYouNeedAppViewController destination the transition made in the constructor, and that
 * transition calls animationControllerForPresentedController to pick the animator. The use-reason
 * screen gets the split slide; any other presented screen gets the simple slide.
 */
#include "onboarding/WelcomeScreenViewController.h"

#include <QBoxLayout>

#include "services/Localised.h"
#include "platform/device/SafeArea.h"
#include "services/snmEventTracer.h"
#include "onboarding/OnboardingStepLayout.h"
#include "onboarding/OnboardingTransitions.h"
#include "onboarding/WhyYouNeedAppViewController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "ui/SimpleSlideAnimator.h"
#include "platform/views/KeyboardActivation.h"

WelcomeScreenViewController::WelcomeScreenViewController(QObject* parent)
    : ViewController(parent),
      slideAnimator_(std::make_shared<SeparateSlideWithButtonsAnimator>()),
      simpleSlideAnimator_(std::make_shared<SimpleSlideAnimator>())
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    // The transition's callback keeps only a guarded pointer, so once this controller is destroyed
    // the callback returns null instead of calling into a dead object.
    QPointer<WelcomeScreenViewController> self(this);
    presentationTransition_ = std::make_shared<StepPresentationTransition>(
        [self](ViewController* presented) { return self ? self->animationControllerForPresentedController(presented) : nullptr; });
}

void WelcomeScreenViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(root);
    auto* topColumn = new QVBoxLayout(top);
    // The top inset clears the safe area plus 24 points; the bottom area below adds 20 points to
    // the bottom safe area in the same way.
    topColumn->setContentsMargins(OnboardingStepLayout::kSideMargin, int(SafeArea::top()) + 24,
                                  OnboardingStepLayout::kSideMargin, 0);
    animationContainer_ = new QWidget(top);
    lblWelcome1_ = OnboardingStepLayout::makeTitle(top);
    // Stretch factor 1 gives the animation container all the spare height of the top area, which
    // pushes the title to its bottom edge.
    topColumn->addWidget(animationContainer_, 1);
    topColumn->addWidget(lblWelcome1_);

    auto* bottom = new QWidget(root);
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(OnboardingStepLayout::kSideMargin, 24, OnboardingStepLayout::kSideMargin,
                                     int(SafeArea::bottom()) + 20);
    btnWelcomeContinue_ = OnboardingStepLayout::makePrimaryButton(bottom);
    // The stretch above the button keeps it at the bottom of its area, whatever the area's height.
    bottomColumn->addStretch(1);
    bottomColumn->addWidget(btnWelcomeContinue_);

    // Stretch factors 3 and 1 split the spare height, so on an 800-point root the top gets roughly
    // 600 points and the bottom roughly 200.
    column->addWidget(top, 3);
    column->addWidget(bottom, 1);
    root->setTopView(top);
    root->setBottomView(bottom);
    connect(btnWelcomeContinue_, &QAbstractButton::clicked, this, &WelcomeScreenViewController::goNextAction);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void WelcomeScreenViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Welcome Screen"));
    // The animation is added here, after loadView has created animationContainer_, and the
    // returned view is kept for animationView().
    animationView_ = OnboardingStepLayout::addAnimation(animationContainer_, QStringLiteral("prof"));
    // The title is two localised lines joined by a newline: the "welcome" text above the product
    // name.
    LabelText::setWithText(*lblWelcome1_,
                           localised(QStringLiteral("welcome")) + QLatin1Char('\n') + localised(QStringLiteral("Sonarium Pro")),
                           40, 12);
    btnWelcomeContinue_->setTitle(localised(QStringLiteral("Continue")));
}

void WelcomeScreenViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The bar is hidden only when the screen sits in a navigation stack; without one there is
    // nothing to hide.
    if (NavigationController* stack = navigationController())
        stack->setNavigationBarHidden(true);
}

void WelcomeScreenViewController::goNextAction()
{
    performSegueWithIdentifier(QString::fromLatin1(kGoNextSegue));
}

void WelcomeScreenViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    ViewController::prepareForSegue(segue, sender);
    // Only the use-reason destination gets this delegate, and every other destination keeps its
    // own transition.
    if (auto* reasons = qobject_cast<WhyYouNeedAppViewController*>(segue.destinationViewController()))
        reasons->setTransitioningDelegate(presentationTransition_);
}

std::shared_ptr<AnimatedTransitioning> WelcomeScreenViewController::animationControllerForPresentedController(
    ViewController* presented) const
{
    // Any other controller, including a null one, gets the simple slide, because qobject_cast
    // yields null for it.
    if (qobject_cast<WhyYouNeedAppViewController*>(presented))
        return slideAnimator_;
    return simpleSlideAnimator_;
}
