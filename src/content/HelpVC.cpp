/*
 * Builds the help screen inside the safe-area margins. It has an optional menu row, the help page
 * in a web view that takes the spare height, and a row with "Rate Us" and "Feedback" buttons.
 * loadView creates the widgets with empty button titles. viewDidLoad sets the titles, starts
 * HelpPageLoader and applies the menu row's visibility. The menu button searches the controller's
 * ancestors for a side-menu host.
 */
#include "content/HelpVC.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/device/SafeArea.h"
#include "content/ContentWebStyle.h"
#include "content/HelpPageLoader.h"
#include "platform/foundation/Localization.h"
#include "platform/store/StoreReviewController.h"
#include "platform/web/WebView.h"
#include "shell/SideMenuHost.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

namespace {

Button* helpScreenPillButton(QWidget* parent, const QString& title)
{
    auto* button = new Button(parent);
    button->setTitle(title);
    button->setTitleFont(AppFonts::gothamMediumFontWithSize(14));
    button->setTitleColor(ColorPalette::defaultText());
    button->setBackgroundColor(ColorPalette::accentBackground());
    button->setProperty("cornerRadius", 14);
    button->setFixedHeight(28);
    button->setMinimumWidth(110);
    return button;
}

}  // namespace

HelpVC::HelpVC(QObject* parent) : ViewController(parent) {}

void HelpVC::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    auto* column = new QVBoxLayout(root);
    // The safe-area insets are read once here and become fixed layout margins.
    column->setContentsMargins(0, int(SafeArea::top()), 0, int(SafeArea::bottom()));
    menuContainer_ = new QWidget(root);
    auto* bar = new QHBoxLayout(menuContainer_);
    bar->setContentsMargins(12, 6, 12, 6);
    btnMenu_ = new Button(menuContainer_);
    btnMenu_->setTitle(QStringLiteral("\u2630"));
    btnMenu_->setTitleFont(AppFonts::helveticaFontWithSize(22));
    btnMenu_->setTitleColor(ColorPalette::defaultText());
    btnMenu_->setFixedSize(44, 44);
    bar->addStretch(1);
    bar->addWidget(btnMenu_);
    webView_ = new WebView(root);
    ContentWebStyle::apply(webView_);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(16, 8, 16, 12);
    btnRateUs_ = helpScreenPillButton(root, QString());
    btnFeedback_ = helpScreenPillButton(root, QString());
    buttons->addWidget(btnRateUs_);
    buttons->addStretch(1);
    buttons->addWidget(btnFeedback_);
    column->addWidget(menuContainer_);
    // Stretch factor 1 gives the web view all the height the two button rows leave.
    column->addWidget(webView_, 1);
    column->addLayout(buttons);
    connect(btnRateUs_, &QAbstractButton::clicked, this, &HelpVC::btnRateUsTap);
    connect(btnFeedback_, &QAbstractButton::clicked, this, &HelpVC::btnFeedbackTap);
    connect(btnMenu_, &QAbstractButton::clicked, this, &HelpVC::btnMenuTap);
    ScreenSchemeRefresh::observeColorScheme(this);
    setView(root);
}

void HelpVC::viewDidLoad()
{
    btnRateUs_->setTitle(Localization::localizedString(QStringLiteral("Rate Us")));
    btnFeedback_->setTitle(Localization::localizedString(QStringLiteral("Feedback")));
    HelpPageLoader::load(webView_, pageAddress());
    // Applied only here, so a later setHamburgerButtonHidden does not change a view that is
    // already loaded.
    menuContainer_->setHidden(hamburgerButtonHidden_);
}

void HelpVC::btnRateUsTap()
{
    StoreReviewController::requestReviewByUser();
}

void HelpVC::btnMenuTap()
{
    // Walks up to the nearest SideMenuHost ancestor; with none, the tap does nothing.
    for (ViewController* parent = parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto* container = dynamic_cast<SideMenuHost*>(parent)) {
            container->rightRevealToggleAnimated(true);
            return;
        }
    }
}

void HelpVC::setupSchemeDependentUI()
{
    ContentWebStyle::apply(webView_);
}

QString HelpVC::pageAddress() const
{
    // An empty override falls back to the localised "helppage" text, looked up on each call.
    // HelpPageLoader then treats it as either a bundled or a web address.
    return pageAddress_.isEmpty() ? Localization::localizedString(QStringLiteral("helppage")) : pageAddress_;
}
