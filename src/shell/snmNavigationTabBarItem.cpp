/*
 * Builds one bottom-bar item from its type. A lookup table gives the title key and either an image
 * name or an icon-font character; setupStrings fills the title and accessible name, and setupIcons
 * shows at most one of the image view or the glyph label. Selection changes and colour-scheme
 * changes both go through applyColors, which recolours the title and glyph and re-tints the stored
 * untinted icon. The constructor wires taps, keyboard activation and long presses. A tap climbs to
 * the bar, which decides the selection; a long press hands the title and a larger image to the
 * enlarged card.
 */
#include "shell/snmNavigationTabBarItem.h"

#include "services/Localised.h"
#include "shell/snmNavigationTabBar.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/LongPressGestureRecognizer.h"
#include "platform/views/TapGestureRecognizer.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

constexpr double kIconSide = 24;
constexpr double kTitleHeight = 14;

struct ItemLook {
    const char* titleKey;
    const char* imageName;  // types 1 to 4
    char32_t glyph;         // types 5 and 6
};

// Types 1 to 6 index the table from 0, so type 3 gives the hearing-test entry at index 2. Type 0
// (home), negative types and types above 6 give null, which later code treats as an item with no
// title and no icon.
const ItemLook* lookFor(int itemType)
{
    static const ItemLook looks[] = {
        {"Dosimeter", "dosimeterTabLogo", 0},
        {"Video", "cameraTabLogo", 0},
        {"main.tab_bar.hearing_test", "hearTestTabLogo", 0},
        {"Settings", "settingsTabLogo", 0},
        {"Feed", nullptr, 0xF454},
        {"tab_bar.microphone_profiles", nullptr, 0xF298},
    };
    return itemType >= 1 && itemType <= 6 ? &looks[itemType - 1] : nullptr;
}

}  // namespace

snmNavigationTabBarItem::snmNavigationTabBarItem(QWidget* parent)
    : View(parent), lblLogo_(new Label(this)), ivLogo_(new ImageView(this)), lblTitle_(new Label(this))
{
    lblLogo_->setFont(AppFonts::namedFont(QStringLiteral("ionicons"), kIconSide));
    lblLogo_->setTextAlignment(Qt::AlignCenter);
    lblTitle_->setFont(AppFonts::gothamMediumFontWithSize(10));
    lblTitle_->setTextAlignment(Qt::AlignCenter);
    lblTitle_->setAdjustsFontSizeToFitWidth(true);
    lblTitle_->setMinimumScaleFactor(0.7);
    ivLogo_->setContentMode(ImageView::ContentMode::AspectFit);

    auto* tap = new TapGestureRecognizer(this);
    connect(tap, &GestureRecognizer::action, this, &snmNavigationTabBarItem::didTapped);
    // Keyboard activation runs the same path as a tap, so a keyboard selection also passes the
    // bar's delegate check.
    KeyboardActivation::install(this, [this] { didTapped(); });
    auto* longPress = new LongPressGestureRecognizer(this);
    connect(longPress, &GestureRecognizer::action, this, &snmNavigationTabBarItem::handleLongPress);
    // The type is still 0 here, so these calls leave the title and icon empty until setItemType is
    // called.
    setupStrings();
    setupIcons();
}

void snmNavigationTabBarItem::setItemType(int itemType)
{
    itemType_ = itemType;
    setupStrings();
    setupIcons();
}

void snmNavigationTabBarItem::setupStrings()
{
    const ItemLook* look = lookFor(itemType_);
    if (!look) {
        lblTitle_->setText({});
        setAccessibleName({});
        return;
    }
    const QString title = localised(QString::fromLatin1(look->titleKey));
    lblTitle_->setText(title);
    setAccessibleName(QStringLiteral("%1 %2").arg(title, localised(QStringLiteral("main.accessibility.button"))));
}

void snmNavigationTabBarItem::setupIcons()
{
    // Both icon views are cleared and hidden first. Switching between an image type and a glyph
    // type therefore never leaves the previous icon showing, and a type without a look stays
    // blank.
    lblLogo_->setText({});
    lblLogo_->hide();
    icon_ = {};
    ivLogo_->setImage({});
    ivLogo_->hide();
    const ItemLook* look = lookFor(itemType_);
    if (!look)
        return;
    if (look->imageName) {
        icon_ = ImageAssets::imageNamed(QString::fromLatin1(look->imageName), QSizeF(kIconSide, kIconSide));
        ivLogo_->show();
    } else {
        lblLogo_->setText(AppFonts::iconGlyph(look->glyph));
        lblLogo_->show();
    }
    applyColors();
}

void snmNavigationTabBarItem::setSelected(bool selected)
{
    selected_ = selected;
    applyColors();
}

void snmNavigationTabBarItem::applyColors()
{
    // The catalogue's tab images are templates: they take the item's colour.
    const PaletteColor color = selected_ ? ColorPalette::barItemSelectedColor() : ColorPalette::barTint();
    lblTitle_->setTextColor(color);
    lblLogo_->setTextColor(color);
    // icon_ is never replaced by the tinted result, so every recolouring starts again from the
    // untinted image.
    ivLogo_->setImage(ImageAssets::tinted(icon_, color.resolved()));
}

void snmNavigationTabBarItem::refreshColorScheme()
{
    applyColors();
    View::refreshColorScheme();
}

void snmNavigationTabBarItem::didTapped()
{
    // If any of the three parent links is missing, or the third ancestor is not a
    // snmNavigationTabBar, the tap is ignored.
    QWidget* ancestor = parentWidget() && parentWidget()->parentWidget() ? parentWidget()->parentWidget()->parentWidget() : nullptr;
    if (auto* bar = qobject_cast<snmNavigationTabBar*>(ancestor))
        bar->tabBarItemDidTapped(this);
}

void snmNavigationTabBarItem::handleLongPress(GestureRecognizer* recognizer)
{
    const ItemLook* look = lookFor(itemType_);
    // Only image types get the large icon; glyph types and typeless items pass an empty pixmap to
    // the card.
    const QPixmap largeIcon = look && look->imageName ? ImageAssets::imageNamed(QString::fromLatin1(look->imageName),
                                                                                  TabBarLongPressCard::kImageSize)
                                                      : QPixmap();
    longPressCard_.handleLongPress(*recognizer, lblTitle_->text(), largeIcon);
}

void snmNavigationTabBarItem::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // Icon, a 4-pixel gap and the title are centred as one block. For example, a 56 by 80 item
    // gives top (56 - 24 - 4 - 14) / 2 = 7 and icon x (80 - 24) / 2 = 28. The glyph label is 4
    // pixels larger on each side, and the title starts at icon.bottom() + 5 = 30 + 5 = 35.
    const double top = (height() - kIconSide - 4 - kTitleHeight) / 2;
    const QRect icon(static_cast<int>((width() - kIconSide) / 2), static_cast<int>(top), static_cast<int>(kIconSide),
                     static_cast<int>(kIconSide));
    ivLogo_->setGeometry(icon);
    lblLogo_->setGeometry(icon.adjusted(-4, -4, 4, 4));
    lblTitle_->setGeometry(2, icon.bottom() + 5, width() - 4, static_cast<int>(kTitleHeight));
}
