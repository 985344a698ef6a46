/*
 * Implements the profiles onboarding screens as one base controller plus subclasses that differ
 * only in what sits between the title and the button. The base loadView builds a close button, a
 * title and a Continue button in a column and calls the screen's addContent between them. The base
 * content is a named picture, the first screen adds an animation container, and the microphones
 * screen adds a description and three option rows. Each viewDidLoad calls the base first, which
 * sets up the close button, the Continue title and the keyed title, then fills its own parts.
 */
#include "onboarding/ProfilesOnboardingViewControllers.h"

#include <QBoxLayout>
#include <QIcon>

#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "onboarding/OnboardingStepLayout.h"
#include "platform/animation/LottieAnimationView.h"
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

// Side of the square close button, points.
constexpr int kProfilesCloseSize = 36;
// Icons and text keys pair by index: entry i of each array makes row i of the microphones screen,
// so both arrays must keep the same order and three entries.
constexpr const char* kProfilesOptionIcons[] = {"micLogo", "airpodsLogo", "airpodsProLogo"};
constexpr const char* kProfilesOptionKeys[] = {"profiles_onboarding.supported_mics.build_in",
                                               "profiles_onboarding.supported_mics.airpods",
                                               "profiles_onboarding.supported_mics.airpods_pro"};

}  // namespace

ProfilesOnboardingBaseViewController::ProfilesOnboardingBaseViewController(QString titleKey, QString descriptionKey,
                                                                           QString imageName, QObject* parent)
    : ViewController(parent),
      titleKey_(std::move(titleKey)),
      descriptionKey_(std::move(descriptionKey)),
      imageName_(std::move(imageName))
{
}

void ProfilesOnboardingBaseViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    QVBoxLayout* column = OnboardingStepLayout::makeColumn(root);
    btnClose_ = new PBStyledButton(root);
    btnClose_->setTitle(QStringLiteral("\u2715"));
    btnClose_->setTitleColor(PaletteColor::named(QStringLiteral("bodyTextColor")));
    btnClose_->setTitleFont(AppFonts::gothamMediumFontWithSize(20));
    btnClose_->setFixedSize(kProfilesCloseSize, kProfilesCloseSize);
    lblTitle_ = OnboardingStepLayout::makeTitle(root);
    btnNext_ = OnboardingStepLayout::makePrimaryButton(root);
    column->addWidget(btnClose_, 0, Qt::AlignRight);
    column->addWidget(lblTitle_);
    // addContent runs inside loadView, so the widgets it creates exist before viewDidLoad fills
    // them.
    addContent(root, column);
    column->addWidget(btnNext_);
    connect(btnNext_, &QAbstractButton::clicked, this, &ProfilesOnboardingBaseViewController::nextViewAction);
    connect(btnClose_, &QAbstractButton::clicked, this, &ProfilesOnboardingBaseViewController::closeButtonAction);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void ProfilesOnboardingBaseViewController::addContent(QWidget* root, QVBoxLayout* column)
{
    auto* picture = new ImageView(root);
    picture->setContentMode(ImageView::ContentMode::AspectFit);
    if (!imageName_.isEmpty())
        picture->setImage(ImageAssets::tinted(QIcon(QStringLiteral(":/inputs/%1.svg").arg(imageName_)).pixmap(320, 320), QColor(0xE13D4B)));
    column->addWidget(picture, 1);
}

void ProfilesOnboardingBaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const auto router = this->router();
    // Shown only when a router exists and allows interruption; its alpha comes from a remote flag
    // either way.
    btnClose_->setVisible(router && router->canBeInterrupted());
    ViewTools::setAlpha(btnClose_, RemoteFeatureFlags::interruptOnboardingAlpha());
    btnNext_->setTitle(localised(QStringLiteral("Continue")));
    // The title is set only when there is a title key; with no description key the second part is
    // an empty QString, not a lookup.
    if (!titleKey_.isEmpty())
        LabelText::setMergedTitle(*lblTitle_, localised(titleKey_),
                                  descriptionKey_.isEmpty() ? QString() : localised(descriptionKey_));
}

void ProfilesOnboardingBaseViewController::nextViewAction()
{
    // Without a router Continue does nothing; Close below behaves the same.
    if (const auto router = this->router())
        router->nextOnboardingStep();
}

void ProfilesOnboardingBaseViewController::closeButtonAction()
{
    if (const auto router = this->router())
        router->interruptOnboarding();
}

// --- First screen --------------------------------------------------------------------------------

void ProfilesOnboardingInitialViewController::addContent(QWidget* root, QVBoxLayout* column)
{
    animationContainerView_ = new QWidget(root);
    column->addWidget(animationContainerView_, 1);
}

void ProfilesOnboardingInitialViewController::viewDidLoad()
{
    ProfilesOnboardingBaseViewController::viewDidLoad();
    // Replaces whatever title the base set, with no description.
    LabelText::setMergedTitle(*lblTitle(), localised(QStringLiteral("profiles_onboarding.initial_view.title")), QString());
    snmEventTracer::addAmplitudeEvent(QStringLiteral("profiles_onboarding_initial_view_shown"));
    // The container made in addContent gets its animation view here; it loops, and viewDidAppear
    // starts it.
    animationView_ = OnboardingStepLayout::addAnimation(animationContainerView_, QStringLiteral("db_microphones"));
    animationView_->setLoopMode(LottieAnimationView::LoopMode::Loop);
}

void ProfilesOnboardingInitialViewController::viewDidAppear(bool animated)
{
    ProfilesOnboardingBaseViewController::viewDidAppear(animated);
    // Speed is reset to 1 and play(0, 1) is called each time the screen appears.
    animationView_->setAnimationSpeed(1);
    animationView_->play(0, 1);
}

// --- Supported microphones -----------------------------------------------------------------------

void ProfilesOnboardingHeadphonesViewController::addContent(QWidget* root, QVBoxLayout* column)
{
    lblDescription_ = OnboardingStepLayout::makeBody(root);
    column->addWidget(lblDescription_);
    column->addSpacing(12);
    // Rows follow array order; lblOptionTitles_ keeps each label for viewDidLoad to fill.
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        auto* icon = new ImageView(root);
        icon->setFixedSize(44, 44);
        icon->setContentMode(ImageView::ContentMode::AspectFit);
        // The input pictures of the profiles screens (resources/inputs).
        const QPixmap picture = QIcon(QStringLiteral(":/inputs/%1.svg").arg(QString::fromLatin1(kProfilesOptionIcons[i]))).pixmap(88, 88);
        icon->setImage(ImageAssets::tinted(picture, QColor(0xE13D4B)));
        lblOptionTitles_[i] = OnboardingStepLayout::makeBody(root);
        lblOptionTitles_[i]->setTextAlignment(Qt::AlignLeft);
        lblOptionTitles_[i]->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
        row->addWidget(icon);
        row->addWidget(lblOptionTitles_[i], 1);
        column->addLayout(row);
    }
    column->addStretch(1);
}

void ProfilesOnboardingHeadphonesViewController::viewDidLoad()
{
    ProfilesOnboardingBaseViewController::viewDidLoad();
    LabelText::setMergedTitle(*lblTitle(), localised(QStringLiteral("profiles_onboarding.supported_mics.title")), QString());
    // The description goes in the merged label's second part, with an empty first part.
    LabelText::setMergedTitle(*lblDescription_, QString(), localised(QStringLiteral("profiles_onboarding.supported_mics.description")));
    for (int i = 0; i < 3; ++i)
        LabelText::setTextWithLineSpacing(*lblOptionTitles_[i], localised(QString::fromLatin1(kProfilesOptionKeys[i])), 9);
    snmEventTracer::addAmplitudeEvent(QStringLiteral("profiles_onboarding_headphones_view_shown"));
}
