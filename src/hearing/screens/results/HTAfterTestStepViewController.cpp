/*
 * A base screen for the steps after a test. loadView lays out a column: a hidden step-bar holder,
 * a title, a hidden description, a content layout that takes the spare height, and a button layout
 * with three hidden option buttons. Subclasses fill the content, reveal buttons through
 * showOption, or append skip buttons. The background follows the colour scheme:
 * setupSchemeDependentUI runs once at load and again on each scheme change.
 */
#include "hearing/screens/results/HTAfterTestStepViewController.h"

#include <QBoxLayout>

#include "app/DeviceProfile.h"
#include "app/Localised.h"
#include "app/SafeArea.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "hearing/screens/results/HTWrappingLabel.h"
#include "ui/LabelText.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/View.h"

namespace {
constexpr int kAfterTestSideMargin = 24;
constexpr int kAfterTestButtonHeight = 54;
constexpr int kAfterTestStepBarHeight = 56;

/// Button titles: 16 points, 14 on a screen 568 points high.
double afterTestButtonFontSize()
{
    // Only a screen exactly 568 points high gets 14; every other height gets 16.
    return DeviceProfile::current().mainScreenBounds().height() == 568 ? 14 : 16;
}

// Primary buttons are white on brand red; secondary ones use the details text colour on an accent
// background with a 1-point border. Every button starts hidden.
PBStyledButton* afterTestButton(QWidget* parent, bool primary)
{
    auto* button = new PBStyledButton(parent);
    button->setCornerRadius(4);
    button->setFixedHeight(kAfterTestButtonHeight);
    button->setTitleFont(AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), afterTestButtonFontSize()));
    button->setCursor(Qt::PointingHandCursor);
    if (primary) {
        button->setTitleColor(PaletteColor(QColor(Qt::white)));
        button->setBackgroundColor(PaletteColor::named(QStringLiteral("brandRed")));
    } else {
        button->setTitleColor(ColorPalette::detailsText());
        button->setBackgroundColor(ColorPalette::accentBackgroundNew());
        button->setBorderWidth(1);
        button->setBorderColor(ColorPalette::graphButtonsSeparatorColor());
    }
    button->hide();
    return button;
}
}  // namespace

HTAfterTestStepViewController::HTAfterTestStepViewController(QObject* parent) : ViewController(parent) {}

int HTAfterTestStepViewController::preferredStatusBarStyle() const
{
    return int(PBAppearance::appearance().preferredStatusBarStyle());
}

void HTAfterTestStepViewController::loadView()
{
    auto* root = new View();
    auto* column = new QVBoxLayout(root);
    // The bottom margin adds the safe-area inset to 20 points.
    column->setContentsMargins(kAfterTestSideMargin, 8, kAfterTestSideMargin, int(SafeArea::bottom()) + 20);
    column->setSpacing(16);
    stepBarHolder_ = new QWidget(root);
    stepBarHolder_->setFixedHeight(kAfterTestStepBarHeight);
    // The holder keeps its 56-point height, but while hidden the layout gives it no room, so the
    // title starts at the top.
    stepBarHolder_->hide();
    lblTitle_ = new HTWrappingLabel(root);
    lblTitle_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), 32));
    lblTitle_->setTextColor(ColorPalette::dosimeterPercentValue());
    lblTitle_->setNumberOfLines(0);
    lblTitle_->setTextVerticalAlignment(Label::VerticalAlignmentTop);
    lblDescription_ = new HTWrappingLabel(root);
    lblDescription_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 16));
    lblDescription_->setTextColor(ColorPalette::detailsText());
    lblDescription_->setNumberOfLines(0);
    lblDescription_->hide();
    content_ = new QVBoxLayout();
    content_->setSpacing(14);
    buttons_ = new QVBoxLayout();
    buttons_->setSpacing(12);
    // The buttons are created and added in the order 2, 3, 1, so the primary option 1 sits at the
    // bottom, nearest the thumb.
    btnOption2_ = afterTestButton(root, false);
    btnOption3_ = afterTestButton(root, false);
    btnOption1_ = afterTestButton(root, true);
    for (PBStyledButton* button : {btnOption2_, btnOption3_, btnOption1_})
        buttons_->addWidget(button);
    column->addWidget(stepBarHolder_);
    column->addWidget(lblTitle_);
    column->addWidget(lblDescription_);
    // The content's stretch factor 1 pushes the button layout down to the bottom margin.
    column->addLayout(content_, 1);
    column->addLayout(buttons_);
    setView(root);
}

void HTAfterTestStepViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setupSchemeDependentUI();
    ScreenSchemeRefresh::observeColorScheme(this);
}

void HTAfterTestStepViewController::setupSchemeDependentUI()
{
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
}

void HTAfterTestStepViewController::setTitleText(const QString& title, const QString& description)
{
    // The title and description are merged into the title label, after checking that one exists;
    // lblDescription_ is left untouched.
    if (Label* label = lblTitle())
        LabelText::setMergedTitle(*label, title, description);
}

void HTAfterTestStepViewController::showOption(PBStyledButton* button, const QString& key)
{
    // The key is localised at call time, and the button is revealed in the same call.
    button->setTitle(localised(key));
    button->show();
}

PBStyledButton* HTAfterTestStepViewController::addSkipButton(const QString& key)
{
    // Starts from the secondary style, removes the border and greys the title. Each call appends
    // another button below the existing options.
    auto* skip = afterTestButton(view(), false);
    skip->setBorderWidth(0);
    skip->setTitleColor(PaletteColor(ColorPalette::colorWithHex(0x72727E)));
    showOption(skip, key);
    buttons_->addWidget(skip);
    return skip;
}
