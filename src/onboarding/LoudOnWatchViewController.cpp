/*
 * Provides two onboarding steps about loud-on-watch. The first step shows a looping animation
 * above a title, a description, continue and skip. Its viewDidLoad records the step as shown and
 * applies per-screen font sizes and insets from layoutFor, and on tablets the horizontal insets
 * are recomputed on every layout pass. Continue adds the explaining scene to the router and
 * advances; skip shows a spinner and advances, or dismisses without a router. The explaining step
 * is a fixed page whose continue advances or dismisses.
 */
#include "onboarding/LoudOnWatchViewController.h"

#include <QBoxLayout>

#include <algorithm>

#include "services/Constants.h"
#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "services/snmEventTracer.h"
#include "ui/ActivityIndicatorView.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/OnboardingStepLayout.h"
#include "platform/animation/LottieAnimationView.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewTools.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "platform/views/KeyboardActivation.h"

namespace {
constexpr int kLoudOnWatchIndicatorSide = 37;
}

// Disables and dims the button, then centres a 37-point spinner in it. For example, a 300×50
// button puts it at (131, 6). The position comes from the button's size at the time of the call.
void showLoadingIndicator(QAbstractButton* button)
{
    button->setEnabled(false);
    auto* indicator = new ActivityIndicatorView(button);
    indicator->setFixedSize(kLoudOnWatchIndicatorSide, kLoudOnWatchIndicatorSide);
    indicator->move((button->width() - kLoudOnWatchIndicatorSide) / 2, (button->height() - kLoudOnWatchIndicatorSide) / 2);
    indicator->setObjectName(QStringLiteral("loadingIndicator"));
    ViewTools::setAlpha(button, 0.7);
    indicator->startAnimating();
}

// Lists the tablet screen types. viewDidLayoutSubviews uses it to decide whether to recentre the
// columns.
bool LoudOnWatchViewController::isIPad(ScreenType type)
{
    switch (type) {
    case ScreenType::iPadPro_12_9:
    case ScreenType::iPadPro_11:
    case ScreenType::iPadPro_10_5:
    case ScreenType::iPad_10_2:
    case ScreenType::iPadPro_9_7:
    case ScreenType::iPad_Original:
    case ScreenType::iPadAir_4:
    case ScreenType::iPadMini_6:
        return true;
    default:
        return false;
    }
}

// Empty fields keep the controller's current values. A Russian locale lowers some values: on XS
// Max it gives 36 and 88 instead of 38 and 128.
LoudOnWatchViewController::Layout LoudOnWatchViewController::layoutFor(ScreenType type, bool russian)
{
    switch (type) {
    case ScreenType::iPhones_4_4S:
    case ScreenType::iPhones_5_5s_5c_SE:
    case ScreenType::iPhones_6_6s_7_8:
        return {34, {}, 12, {}, {}};
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus:
    case ScreenType::iPhone_12_mini:
        return {34, {}, russian ? std::optional<double>(44) : std::nullopt, {}, {}};
    case ScreenType::iPhones_11Pro_X_XS:
    case ScreenType::iPhone_XR_11:
        return {36, {}, {}, {}, {}};
    case ScreenType::iPhone_XSMax_ProMax:
        return {russian ? 36 : 38, {}, russian ? 88 : 128, {}, {}};
    case ScreenType::iPhone_12_Pro:
        return {36, 16, russian ? std::optional<double>(44) : std::nullopt, {}, {}};
    case ScreenType::iPhone_12_ProMax:
        return {russian ? 36 : 40, 22, russian ? 128 : 158, {}, {}};
    case ScreenType::iPadMini_6:
        return {40, 22, russian ? 160 : 200, 240, 180};
    // unknown has its own case ahead of default, so it gets phone-like values rather than the
    // tablet ones.
    case ScreenType::unknown:
        return {38, {}, {}, {}, {}};
    default:  // the other tablets
        return {40, 22, russian ? 160 : 240, 240, 180};
    }
}

LoudOnWatchViewController::LoudOnWatchViewController(QObject* parent) : ViewController(parent) {}

void LoudOnWatchViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    QVBoxLayout* column = OnboardingStepLayout::makeColumn(root);
    // Drops the column's side margins so that applyInsets alone sets the horizontal insets of the
    // image and text rows.
    column->setContentsMargins(0, column->contentsMargins().top(), 0, column->contentsMargins().bottom());

    imageRow_ = new QHBoxLayout;
    animationContainer_ = new QWidget(root);
    imageRow_->addWidget(animationContainer_);
    textColumn_ = new QVBoxLayout;
    textColumn_->setSpacing(14);
    lblTitle_ = OnboardingStepLayout::makeTitle(root);
    lblTitle_->setTextAlignment(Qt::AlignLeft);
    lblSubtitle_ = OnboardingStepLayout::makeBody(root);
    lblSubtitle_->setTextAlignment(Qt::AlignLeft);
    btnContinue_ = OnboardingStepLayout::makePrimaryButton(root);
    btnSkip_ = OnboardingStepLayout::makeSecondaryButton(root);
    btnSkip_->setBorderWidth(0);
    textColumn_->addWidget(lblTitle_);
    textColumn_->addWidget(lblSubtitle_);
    textColumn_->addStretch(1);
    textColumn_->addWidget(btnContinue_);
    textColumn_->addWidget(btnSkip_);

    column->addLayout(imageRow_, 1);
    column->addLayout(textColumn_);
    connect(btnContinue_, &QAbstractButton::clicked, this, &LoudOnWatchViewController::continueButtonAction);
    // Passes btnSkip_ as the sender so the skip handler puts its spinner on that button.
    connect(btnSkip_, &QAbstractButton::clicked, this, [this] { skipButtonActionWithSender(btnSkip_); });
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void LoudOnWatchViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    LabelText::setTextWithLineSpacing(*lblSubtitle_, localised(QStringLiteral("loud_on_watch.description")), 9);
    // The shown flag is stored on load, before the user continues or skips.
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::loudOnWatchOnboardingShown));
    const DeviceProfile& device = DeviceProfile::current();
    // Notched screens outline skip in brand red; others leave it borderless with an empty
    // PaletteColor.
    if (device.isNotched()) {
        btnSkip_->setBorderWidth(1);
        btnSkip_->setBorderColor(PaletteColor::named(QStringLiteral("brandRed")));
    } else {
        btnSkip_->setBorderWidth(0);
        btnSkip_->setBorderColor(PaletteColor());
    }
    // The Russian sizes are chosen when the localised "locale" string equals "ru".
    const Layout layout = layoutFor(device.screenType(), localised(QStringLiteral("locale")) == QLatin1String("ru"));
    if (layout.titleSize)
        lblTitle_->setFont(AppFonts::fontWithSize(lblTitle_->font(), *layout.titleSize));
    if (layout.subtitleSize)
        lblSubtitle_->setFont(AppFonts::fontWithSize(lblSubtitle_->font(), *layout.subtitleSize));
    if (layout.titleTop)
        titleTop_ = *layout.titleTop;
    if (layout.textLeading)
        textLeading_ = *layout.textLeading;
    if (layout.imageLeading)
        imageLeading_ = *layout.imageLeading;
    // Runs after the optional overrides so that they take effect. On tablets viewDidLayoutSubviews
    // later replaces both leadings.
    applyInsets();
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Loud on watch view shown"));

    lblTitle_->setText(localised(QStringLiteral("loud_on_watch.title")));
    btnContinue_->setTitle(localised(QStringLiteral("loud_on_watch.continue")));
    btnSkip_->setTitle(localised(QStringLiteral("onboarding.Skip")));
    animationView_ = OnboardingStepLayout::addAnimation(animationContainer_, QStringLiteral("loud_on_watch"));
    animationView_->setLoopMode(LottieAnimationView::LoopMode::Loop);
    animationView_->play(0, 1);
}

void LoudOnWatchViewController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    // Tablets keep the text and the picture in a centred column of their own width.
    if (!isIPad(DeviceProfile::current().screenType()))
        return;
    const double width = view()->width();
    // Centres a 374-point text column and a 474-point image row. For example, a width of 834 gives
    // 230 and 180. Narrower views give negative values, which applyInsets clamps to 0.
    textLeading_ = (width - 374) / 2;
    imageLeading_ = (width - 474) / 2;
    applyInsets();
}

void LoudOnWatchViewController::applyInsets()
{
    // The text inset is applied on both sides with titleTop_ above the title; the image inset is
    // applied on both sides only.
    const int text = int(std::max(0.0, textLeading_));
    const int image = int(std::max(0.0, imageLeading_));
    textColumn_->setContentsMargins(text, int(titleTop_), text, 0);
    imageRow_->setContentsMargins(image, 0, image, 0);
}

void LoudOnWatchViewController::continueButtonAction()
{
    // Without a router the button does nothing.
    const auto router = this->router();
    if (!router)
        return;
    // Adds the explaining scene to the flow before advancing; skip never adds it.
    router->includeStepFromStoryboard(QString::fromLatin1(OnboardingSceneNames::kOnboardingSteps),
                                      QString::fromLatin1(OnboardingSceneNames::kLoudOnWatchExplain));
    router->nextOnboardingStep();
}

void LoudOnWatchViewController::skipButtonActionWithSender(QAbstractButton* sender)
{
    // Disables continue as well, so neither button can fire again while moving on. The title is
    // cleared only when the sender is a Button, leaving the spinner alone on it.
    btnContinue_->setEnabled(false);
    showLoadingIndicator(sender);
    if (auto* button = qobject_cast<Button*>(sender))
        button->setTitle(QString());
    if (const auto router = this->router())
        router->nextOnboardingStep();
    else
        dismissViewControllerAnimated(true);
}

// --- Explaining step -----------------------------------------------------------------------------

LoudOnWatchExplainViewController::LoudOnWatchExplainViewController(QObject* parent) : ViewController(parent) {}

void LoudOnWatchExplainViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    QVBoxLayout* column = OnboardingStepLayout::makeColumn(root);
    auto* animationContainer = new QWidget(root);
    auto* title = OnboardingStepLayout::makeTitle(root);
    auto* description = OnboardingStepLayout::makeBody(root);
    btnContinue_ = OnboardingStepLayout::makePrimaryButton(root);
    column->addWidget(animationContainer, 1);
    column->addWidget(title);
    column->addWidget(description);
    column->addSpacing(12);
    column->addWidget(btnContinue_);
    LabelText::setWithText(*title, localised(QStringLiteral("loud_on_watch.explain_title")), 32, 10);
    LabelText::setBody(*description, localised(QStringLiteral("loud_on_watch.explain_description")));
    btnContinue_->setTitle(localised(QStringLiteral("Continue")));
    OnboardingStepLayout::addAnimation(animationContainer, QStringLiteral("loud_on_watch"));
    connect(btnContinue_, &QAbstractButton::clicked, this, &LoudOnWatchExplainViewController::continueButtonAction);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void LoudOnWatchExplainViewController::continueButtonAction()
{
    // Uses the same router-or-dismiss fallback as the skip action of the first step.
    if (const auto router = this->router())
        router->nextOnboardingStep();
    else
        dismissViewControllerAnimated(true);
}
