/*
 * Builds and runs the placebo step: a scrollable page with a title and kSectionCount titled
 * sections, above a Continue button that stays fixed. loadView creates the widgets. viewDidLoad
 * fills them with localised texts whose keys are built from the section number. viewDidAppear
 * starts the scroll view's one-time preview. Continue hands control to the router, or closes the
 * screen when there is no router.
 */
#include "onboarding/PlaceboViewController.h"

#include <QBoxLayout>

#include "services/Localised.h"
#include "platform/device/SafeArea.h"
#include "onboarding/OnboardingScrollView.h"
#include "onboarding/OnboardingStepLayout.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "platform/views/KeyboardActivation.h"

PlaceboViewController::PlaceboViewController(QObject* parent) : ViewController(parent) {}

void PlaceboViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    auto* column = new QVBoxLayout(root);
    // No side margins, so the scroll view runs edge to edge; the page and the button row add
    // kSideMargin themselves.
    column->setContentsMargins(0, int(SafeArea::top()), 0, int(SafeArea::bottom()) + 20);
    column->setSpacing(12);

    scrollView_ = new OnboardingScrollView(root);
    // Created without a parent; setWidget below makes the scroll area its owner.
    auto* page = new QWidget();
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(OnboardingStepLayout::kSideMargin, 24, OnboardingStepLayout::kSideMargin, 24);
    pageColumn->setSpacing(10);
    lblTitle_ = OnboardingStepLayout::makeTitle(page);
    lblTitle_->setTextAlignment(Qt::AlignLeft);
    pageColumn->addWidget(lblTitle_);
    for (int i = 0; i < kSectionCount; ++i) {
        pageColumn->addSpacing(18);
        sectionTitles_[i] = OnboardingStepLayout::makeBody(page);
        // Section titles start as body labels and are restyled to bold 20 in the header colour.
        sectionTitles_[i]->setFont(AppFonts::gothamBoldFontWithSize(20));
        sectionTitles_[i]->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
        sectionTitles_[i]->setTextAlignment(Qt::AlignLeft);
        sectionBodies_[i] = OnboardingStepLayout::makeBody(page);
        sectionBodies_[i]->setTextAlignment(Qt::AlignLeft);
        pageColumn->addWidget(sectionTitles_[i]);
        pageColumn->addWidget(sectionBodies_[i]);
    }
    // Because the scroll view resizes its widget to the viewport, this stretch keeps short texts
    // at the top.
    pageColumn->addStretch(1);
    scrollView_->setWidget(page);
    // Stretch factor 1 gives the scroll view all the height the button row leaves.
    column->addWidget(scrollView_, 1);

    btnContinue_ = OnboardingStepLayout::makePrimaryButton(root);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(OnboardingStepLayout::kSideMargin, 0, OnboardingStepLayout::kSideMargin, 0);
    buttonRow->addWidget(btnContinue_);
    column->addLayout(buttonRow);
    connect(btnContinue_, &QAbstractButton::clicked, this, &PlaceboViewController::continueAction);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void PlaceboViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LabelText::setWithText(*lblTitle_, localised(QStringLiteral("onboarding.placebo.title")), 34, 10);
    for (int i = 0; i < kSectionCount; ++i) {
        // Keys count from 1: for i = 0 the prefix is "onboarding.placebo.section1.", giving
        // "...section1.title" and "...section1.body".
        const QString section = QStringLiteral("onboarding.placebo.section%1.").arg(i + 1);
        sectionTitles_[i]->setText(localised(section + QStringLiteral("title")));
        LabelText::setTextWithLineSpacing(*sectionBodies_[i], localised(section + QStringLiteral("body")), 7);
    }
    btnContinue_->setTitle(localised(QStringLiteral("Continue")));
}

void PlaceboViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Starts only once the step is on screen; later appearances do nothing while a leg runs or
    // after the preview has finished.
    scrollView_->playInitialScrollAnimation();
}

void PlaceboViewController::continueAction()
{
    // Without a router the screen dismisses itself, animated, instead of advancing.
    if (const auto router = this->router())
        router->nextOnboardingStep();
    else
        dismissViewControllerAnimated(true);
}
