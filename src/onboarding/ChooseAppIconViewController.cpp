/*
 * Builds an app-icon chooser with one row per icon name. Each row shows a preview, a localised
 * title and a checkbox, and the empty name stands for the primary icon. The marked choice is kept
 * in iconKey_ and in each checkbox's "checked" property, which isChecked() reads back.
 * applyAction() changes the system icon only when the choice differs from the icon in use. After
 * that, finishIconStep() advances the onboarding router or pops back to the opening screen, and
 * stores the icon-selected flag. ChooseNewYearIconViewController reuses all of this with a
 * two-name list.
 */
#include "onboarding/ChooseAppIconViewController.h"

#include <QBoxLayout>
#include <QLoggingCategory>
#include <QMouseEvent>

#include <functional>

#include "shell/AlternateAppIcons.h"
#include "services/Constants.h"
#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "services/snmEventTracer.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/OnboardingStepLayout.h"
#include "platform/application/Application.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/SeparatedView.h"
#include "ui/StyledViews.h"
#include "platform/views/KeyboardActivation.h"

Q_LOGGING_CATEGORY(lcIconChooser, "sonarium.onboarding.icons")

namespace {

constexpr int kIconChooserRowHeight = 76;
constexpr int kIconChooserPreviewSide = 56;
constexpr int kIconChooserCheckboxSide = 28;

// Maps an icon name to its localisation key. Any name not matched, "newYearIcon" included, gets
// the new-year key.
const char* iconChooserTitleKey(const QString& iconName)
{
    if (iconName.isEmpty())
        return "select_app_icon.classic";
    if (iconName == QLatin1String("defaultImprovedIcon"))
        return "select_app_icon.ear";
    if (iconName == QLatin1String("vibrancyIcon"))
        return "select_app_icon.levels";
    if (iconName == QLatin1String("updatedWaveIcon"))
        return "select_app_icon.waves";
    return "select_app_icon.new_year";
}

/// A row that reports clicks anywhere on it.
class IconChooserRow : public PBStyledView {
public:
    std::function<void()> onClick;
    using PBStyledView::PBStyledView;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Only a release inside the row counts, so dragging off a pressed row cancels the click. A
        // row without a handler ignores clicks.
        if (rect().contains(event->position().toPoint()) && onClick)
            onClick();
    }
};

}  // namespace

// The default chooser offers four names: the empty name for the primary icon, then three
// alternates.
ChooseAppIconViewController::ChooseAppIconViewController(QObject* parent)
    : ChooseAppIconViewController({QString(), QStringLiteral("defaultImprovedIcon"), QStringLiteral("vibrancyIcon"),
                                   QStringLiteral("updatedWaveIcon")},
                                  parent)
{
}

ChooseAppIconViewController::ChooseAppIconViewController(QStringList iconNames, QObject* parent)
    : ViewController(parent), iconNames_(std::move(iconNames))
{
}

ChooseNewYearIconViewController::ChooseNewYearIconViewController(QObject* parent)
    : ChooseAppIconViewController({QString(), QStringLiteral("newYearIcon")}, parent)
{
}

void ChooseAppIconViewController::loadView()
{
    SeparatedView* root = OnboardingStepLayout::makeRoot();
    column_ = OnboardingStepLayout::makeColumn(root);
    lblTitle_ = OnboardingStepLayout::makeTitle(root);
    column_->addWidget(lblTitle_);
    column_->addSpacing(8);
    for (const QString& name : iconNames_) {
        auto* row = new IconChooserRow(root);
        row->setCornerRadius(12);
        RefreshColorScheme::setBackgroundColor(row, ColorPalette::accentBackground());
        row->setFixedHeight(kIconChooserRowHeight);
        row->setCursor(Qt::PointingHandCursor);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(12, 10, 16, 10);
        rowLayout->setSpacing(16);
        auto* preview = new ImageView(row);
        preview->setFixedSize(kIconChooserPreviewSide, kIconChooserPreviewSide);
        preview->setContentMode(ImageView::ContentMode::AspectFit);
        // The preview is requested at 112 px, twice its 56 px side, and AspectFit scales it into
        // the view.
        preview->setImage(AlternateAppIcons::iconNamed(name).pixmap(kIconChooserPreviewSide * 2, kIconChooserPreviewSide * 2));
        auto* title = OnboardingStepLayout::makeBody(row);
        title->setTextAlignment(Qt::AlignLeft);
        title->setTextColor(PaletteColor::named(QStringLiteral("headerTextColor")));
        title->setText(localised(QString::fromLatin1(iconChooserTitleKey(name))));
        auto* checkbox = new ImageView(row);
        checkbox->setFixedSize(kIconChooserCheckboxSide, kIconChooserCheckboxSide);
        rowLayout->addWidget(preview);
        rowLayout->addWidget(title, 1);
        rowLayout->addWidget(checkbox);
        // Each row captures its own name by value. The same callback drives both clicks and
        // keyboard activation.
        row->onClick = [this, name] { selectIcon(name); };
        KeyboardActivation::install(row, row->onClick);
        column_->addWidget(row);
        // options_ keeps the order of iconNames_.
        options_.append({name, checkbox, row});
    }
    column_->addStretch(1);
    lblChangeLater_ = OnboardingStepLayout::makeBody(root);
    lblChangeLater_->setFont(AppFonts::gothamBookFontWithSize(13));
    btnContinue_ = OnboardingStepLayout::makePrimaryButton(root);
    column_->addWidget(lblChangeLater_);
    column_->addWidget(btnContinue_);
    connect(btnContinue_, &QAbstractButton::clicked, this, &ChooseAppIconViewController::applyAction);
    KeyboardActivation::installOnButtonsIn(root);
    setView(root);
}

void ChooseAppIconViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    for (IconOption& option : options_)
        setChecked(option, false);  // the boxes as the scene draws them: empty
    btnContinue_->setTitle(localised(QStringLiteral("Continue")));

    // Three cases follow. First, the icon in use is marked when it is offered, unless this is the
    // first choice in the flow: primary icon in use and a router present. Second, the primary row
    // is marked when the icon-selected flag was stored earlier. Third, nothing is marked and
    // Continue waits for a tap. For example, a first launch in the flow with the primary icon and
    // no flag leaves Continue disabled.
    iconKey_ = Application::shared().alternateIconName();
    // Only the first choice in the onboarding flow starts with nothing marked, so the user picks
    // one; anywhere else the icon in use is marked, the primary icon too.
    const bool firstChoiceInFlow = iconKey_.isEmpty() && router();
    if (iconNames_.contains(iconKey_) && !firstChoiceInFlow)
        selectIcon(iconKey_);
    else if (UserDefaults::standard().boolForKey(QString::fromLatin1(Constants::UserDefaults::appIconSelected)))
        selectIcon(QString());
    else
        setContinueEnabled(false);

    const ScreenType type = DeviceProfile::current().screenType();
    // Smaller screen types get a smaller title font: 30 and 26 points.
    if (type == ScreenType::iPhones_6_6s_7_8)
        lblTitle_->setFont(AppFonts::fontWithSize(lblTitle_->font(), 30));
    else if (type == ScreenType::iPhones_5_5s_5c_SE)
        lblTitle_->setFont(AppFonts::fontWithSize(lblTitle_->font(), 26));

    snmEventTracer::addAmplitudeEvent(QStringLiteral("appIconViewController_Loaded"));
    snmEventTracer::addEvent(QStringLiteral("appIconViewController_Loaded"));
    LabelText::setHeader(*lblTitle_, localised(QStringLiteral("select_app_icon.title")));
}

void ChooseAppIconViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Opened from the settings, nothing is to be changed later: the hint says nothing.
    lblChangeLater_->setText(navigationController() ? QString() : localised(QStringLiteral("select_app_icon.change_later")));
}

void ChooseAppIconViewController::setChecked(IconOption& option, bool checked)
{
    const QString image = checked ? QStringLiteral("checkbox_checked") : QStringLiteral("checkbox_unchecked");
    const PaletteColor tint = checked ? PaletteColor::named(QStringLiteral("brandRed")) : ColorPalette::detailsText();
    option.checkbox->setImage(ImageAssets::tinted(ImageAssets::imageNamed(image, QSizeF(kIconChooserCheckboxSide, kIconChooserCheckboxSide)), tint.resolved()));
    // The dynamic property records the state that isChecked() reads, since the tinted image cannot
    // be queried for it.
    option.checkbox->setProperty("checked", checked);
}

bool ChooseAppIconViewController::isChecked(const QString& iconName) const
{
    for (const IconOption& option : options_)
        if (option.iconName == iconName)
            return option.checkbox->property("checked").toBool();
    // A name with no row counts as unchecked.
    return false;
}

void ChooseAppIconViewController::selectIcon(const QString& iconName)
{
    // Exactly one row ends up checked when the name is offered. A name with no row unchecks every
    // row but still becomes iconKey_ and enables Continue.
    for (IconOption& option : options_)
        setChecked(option, option.iconName == iconName);
    iconKey_ = iconName;
    setContinueEnabled(true);
}

void ChooseAppIconViewController::setContinueEnabled(bool enabled)
{
    btnContinue_->setEnabled(enabled);
    ViewTools::setAlpha(btnContinue_, enabled ? 1.0 : 0.6);
}

void ChooseAppIconViewController::applyAction()
{
    // The shown flag is stored before any change is attempted, so it is set even when the change
    // fails.
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::iconsAndGaugesWasShown));
    // The same icon as the one in use needs no system call, but it is still reported. For example,
    // choosing the classic icon while the primary is in use reports "appIconChanged_default".
    if (Application::shared().alternateIconName() == iconKey_) {
        reportChoice();
        finishIconStep();
        return;
    }
    QPointer<ChooseAppIconViewController> self(this);
    // An empty error string means success. A failure is logged and not reported, but the step
    // finishes either way, so the user is never stuck on this screen.
    AlternateAppIcons::setAlternateIconName(iconKey_, [self](const QString& error) {
        if (!self)
            return;
        if (error.isEmpty())
            self->reportChoice();
        else
            qCWarning(lcIconChooser).noquote() << error;
        self->finishIconStep();
    });
}

void ChooseAppIconViewController::reportChoice() const
{
    snmEventTracer::setAmplitudeUserProperties({{QStringLiteral("iconKey"), iconKey_}});
    snmEventTracer::addAmplitudeEvent(QStringLiteral("appIconChanged"), {{QStringLiteral("iconKey"), iconKey_}});
    snmEventTracer::addEvent(QStringLiteral("appIconChanged_") + (iconKey_.isEmpty() ? QStringLiteral("default") : iconKey_));
}

void ChooseAppIconViewController::finishIconStep()
{
    // The router takes precedence over the navigation stack. With neither, nothing moves, but the
    // flag below is still stored.
    if (const auto router = this->router())
        router->nextOnboardingStep();
    else if (NavigationController* stack = navigationController())
        stack->popViewControllerAnimated(true);  // back to the screen that opened it: the settings
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::appIconSelected));
}
