/*
 * Builds the two-modes onboarding screen as one column: an animation area that takes the spare
 * height, a title, a description and a Continue button. Setup happens in three steps. loadView
 * only creates and places the widgets. viewDidLoad fills in the texts and adds the "modes"
 * animation to its container. viewDidAppear starts the animation looping, so it relies on
 * viewDidLoad having created animationView_.
 */
#include "onboarding/AppHasTwoModesViewController.h"

#include <QBoxLayout>

#include "services/Localised.h"
#include "onboarding/OnboardingStepLayout.h"
#include "platform/animation/LottieAnimationView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparateSimpleSlideAnimator.h"
#include "ui/SeparatedView.h"
#include "platform/views/KeyboardActivation.h"

AppHasTwoModesViewController::AppHasTwoModesViewController(QObject* parent)
    : ViewController(parent), slideAnimator_(std::make_shared<SeparateSimpleSlideAnimator>())
{
}

void AppHasTwoModesViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    QVBoxLayout* column = OnboardingStepLayout::makeColumn(root);
    animationContainer_ = new QWidget(root);
    titleLabel_ = OnboardingStepLayout::makeTitle(root);
    lblDescription_ = OnboardingStepLayout::makeBody(root);
    btnGetIt_ = OnboardingStepLayout::makePrimaryButton(root);
    // The stretch factor of 1 gives the animation container all the height the title, description,
    // spacing and button leave over.
    column->addWidget(animationContainer_, 1);
    column->addWidget(titleLabel_);
    column->addWidget(lblDescription_);
    column->addSpacing(12);
    column->addWidget(btnGetIt_);
    connect(btnGetIt_, &QAbstractButton::clicked, this, &AppHasTwoModesViewController::getItAction);
    // Runs after the button exists, so the Continue button gets keyboard activation.
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void AppHasTwoModesViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LabelText::setWithText(*titleLabel_, localised(QStringLiteral("onboarding.2_modes")), 40, 12);
    LabelText::setWithText(*lblDescription_, localised(QStringLiteral("onboarding.portraitModeSonarium")), 16, 9);
    btnGetIt_->setTitle(localised(QStringLiteral("Continue")));
    animationView_ = OnboardingStepLayout::addAnimation(animationContainer_, QStringLiteral("modes"));
}

void AppHasTwoModesViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Loop mode is set and playback started on every appearance, not once at load.
    animationView_->setLoopMode(LottieAnimationView::LoopMode::Loop);
    animationView_->play(0, 1);
}
