/*
 * Runs the gauge chooser scene. loadView builds the view and sends each card's click or keyboard
 * activation, and the continue button, to this controller. viewDidLoad marks the stored gauge type
 * and sizes the title for the screen. The three card handlers all go through select, which checks
 * one card, enables continue and records the type in selectedGaugeType_. That field is set only by
 * viewDidLoad and select, and only applyAction reads it. applyAction is the one place here that
 * writes settings, then hands control to the router or the navigation stack.
 */
#include "onboarding/ChooseGaugeStyleViewController.h"

#include <QPointer>

#include <optional>

#include "services/AppSettingsState.h"
#include "platform/device/DeviceProfile.h"
#include "services/snmEventTracer.h"
#include "onboarding/ChooseGaugeStyleView.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewTools.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBAppearance.h"
#include "ui/RefreshColorScheme.h"
#include "platform/views/KeyboardActivation.h"

namespace {

// Per-screen overrides for the title. An empty optional leaves the scene's own value: the font set
// through LabelText, or the bottom inset of 40. titleTopInset is always applied.
struct SmallScreenLayout {
    std::optional<double> titleFontSize;
    std::optional<double> bottomInset;
    double titleTopInset;
};

// Only the two small phone classes get tighter values. For example, the 5/SE class gives a
// 26-point title, a bottom inset of 24 and a title top of 4. Every other type sets only the top
// inset, 54, which is the scene's default.
SmallScreenLayout smallScreenLayout(ScreenType type)
{
    switch (type) {
    case ScreenType::iPhones_6_6s_7_8: return {30, 32, 32};
    case ScreenType::iPhones_5_5s_5c_SE: return {26, 24, 4};
    default: return {std::nullopt, std::nullopt, 54};
    }
}
}  // namespace

ChooseGaugeStyleViewController::ChooseGaugeStyleViewController(QObject* parent) : ViewController(parent) {}

void ChooseGaugeStyleViewController::loadView()
{
    auto* sceneView = new ChooseGaugeStyleView();
    connect(sceneView->vFirstContainer, &GaugeOptionCard::clicked, this, &ChooseGaugeStyleViewController::defaultGaugeSelected);
    connect(sceneView->vSecondContainer, &GaugeOptionCard::clicked, this, &ChooseGaugeStyleViewController::dividedGaugeSelected);
    connect(sceneView->vThirdContainer, &GaugeOptionCard::clicked, this, &ChooseGaugeStyleViewController::arrowedGaugeSelected);
    connect(sceneView->btnContinue, &Button::clicked, this, &ChooseGaugeStyleViewController::applyAction);
    RefreshColorScheme::setBackgroundColor(sceneView, ColorPalette::defaultBackground());
    for (GaugeOptionCard* card : {sceneView->vFirstContainer, sceneView->vSecondContainer, sceneView->vThirdContainer}) {
        // The QPointer makes the keyboard callback do nothing if the card is destroyed before it
        // fires.
        QPointer<GaugeOptionCard> guard(card);
        KeyboardActivation::install(card, [guard] { if (guard) emit guard->clicked(); });
    }
    KeyboardActivation::installOnButtonsIn(sceneView);
    setView(sceneView);
}

ChooseGaugeStyleView* ChooseGaugeStyleViewController::scene() const
{
    // view() is non-const, hence the const_cast. The static_cast holds because loadView sets a
    // ChooseGaugeStyleView as the view.
    return static_cast<ChooseGaugeStyleView*>(const_cast<ChooseGaugeStyleViewController*>(this)->view());
}

void ChooseGaugeStyleViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    ChooseGaugeStyleView* s = scene();
    s->btnContinue->setTitle(Localization::localizedString(QStringLiteral("select_app_gauge.continue")));
    const qint64 stored = AppSettingsState::currentState().mainGaugeType();
    // A stored value from 1 to 3 is passed to select, which checks its card and enables continue.
    // Any other value, such as 0 when nothing is stored, is kept as the selection with no card
    // checked. In that case continue is only dimmed to 0.6 and stays disabled, as the scene
    // creates it.
    if (stored >= 1 && stored <= 3) {
        select(stored);
    } else {
        selectedGaugeType_ = stored;
        ViewTools::setAlpha(s->btnContinue, 0.6);
    }

    const DeviceProfile& device = DeviceProfile::current();
    const SmallScreenLayout layout = smallScreenLayout(device.screenType());
    if (layout.bottomInset)
        s->lcBottomInset.setConstant(*layout.bottomInset);
    LabelText::setWithText(*s->lblTitle, Localization::localizedString(QStringLiteral("select_app_gauge.title")),
                           device.iPad() ? 47 : 36, 12);
    // Runs after setWithText, so the small-screen size replaces the font that call set.
    if (layout.titleFontSize) {
        QFont font = s->lblTitle->font();
        font.setPointSizeF(*layout.titleFontSize);
        s->lblTitle->setFont(font);
    }
    s->lcTitleTopInset.setConstant(layout.titleTopInset);
    // When the chooser is pushed on a navigation stack the note is empty, and the scene then gives
    // it no height and moves the cards down.
    s->lblChangeLater->setText(navigationController() ? QString()
                                                      : Localization::localizedString(QStringLiteral("select_app_gauge.change_later")));

    snmEventTracer::addAmplitudeEvent(QStringLiteral("appGaugeViewController_Loaded"));
    snmEventTracer::addEvent(QStringLiteral("appGaugeViewController_Loaded"));

    // Each card's localized name serves as both its visible label and its accessible name.
    const struct {
        GaugeOptionCard* card;
        const char* key;
    } options[] = {{s->vFirstContainer, "accessibility.gauges.defaultGauge"},
                   {s->vSecondContainer, "accessibility.gauges.roundGauge"},
                   {s->vThirdContainer, "accessibility.gauges.arrowedGauge"}};
    for (const auto& option : options) {
        const QString name = Localization::localizedString(QString::fromLatin1(option.key));
        option.card->setAccessibleName(name);
        option.card->lblName->setText(name);
    }
}

void ChooseGaugeStyleViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void ChooseGaugeStyleViewController::select(qint64 type)
{
    ChooseGaugeStyleView* s = scene();
    // Each card gets the checked image only where its type equals `type`, so exactly one card is
    // checked when `type` is one of the three.
    const QPixmap checked = ImageAssets::imageNamed(QStringLiteral("checkbox_checked"), QSizeF(GaugeOptionCard::kCheckboxSize, GaugeOptionCard::kCheckboxSize));
    const QPixmap unchecked = ImageAssets::imageNamed(QStringLiteral("checkbox_unchecked"), QSizeF(GaugeOptionCard::kCheckboxSize, GaugeOptionCard::kCheckboxSize));
    const struct {
        GaugeOptionCard* card;
        qint64 type;
    } options[] = {{s->vFirstContainer, MainGaugeType::Classic}, {s->vSecondContainer, MainGaugeType::Round},
                   {s->vThirdContainer, MainGaugeType::Arrow}};
    for (const auto& option : options) {
        option.card->ivSelected->setImage(option.type == type ? checked : unchecked);
    }
    // Undoes the 0.6 dimming that viewDidLoad applies when no valid type is stored.
    ViewTools::setAlpha(s->btnContinue, 1.0);
    s->btnContinue->setEnabled(true);
    selectedGaugeType_ = type;
}

void ChooseGaugeStyleViewController::defaultGaugeSelected() { select(MainGaugeType::Classic); }
void ChooseGaugeStyleViewController::dividedGaugeSelected() { select(MainGaugeType::Round); }
void ChooseGaugeStyleViewController::arrowedGaugeSelected() { select(MainGaugeType::Arrow); }

void ChooseGaugeStyleViewController::applyAction()
{
    UserDefaults::standard().setBool(true, QStringLiteral("onboarding.iconsAndGaugesWasShown"));
    // Stores whatever selectedGaugeType_ holds. This runs only from the continue button, which
    // select enables.
    AppSettingsState::currentState().setMainGaugeType(selectedGaugeType_);
    // The router takes precedence over popping. With neither a router nor a navigation controller,
    // only the two stores happen.
    if (const std::shared_ptr<AppOnboardingRouterProtocol> steps = router())
        steps->nextOnboardingStep();
    else if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);  // back to the screen that opened it: the settings or the meter
}

int ChooseGaugeStyleViewController::preferredStatusBarStyle() const
{
    return PBAppearance::StatusBarStyleLightContent;
}

int ChooseGaugeStyleViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationMask::Portrait;
}
