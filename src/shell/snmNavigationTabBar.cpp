/*
 * Builds the bottom bar: four item views in a row with an empty centre slot, a round home button
 * raised above them, and a circular cap above the row that frames the button. Selection is kept in
 * currentItemType_ and selectedItemType_, with 0 meaning home. Taps on items and on the home
 * button update the selected look and tell the delegate, which may refuse an item.
 * selectBarItemWithType and updateUIforCurrentItem replay a selection without user interaction.
 * Layout and the background fill are done by hand in resizeEvent and paintEvent.
 */
#include "shell/snmNavigationTabBar.h"

#include <QPainter>

#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "shell/snmNavigationTabBarItem.h"
#include "platform/views/KeyboardActivation.h"
#include "platform/views/LongPressGestureRecognizer.h"
#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/PBStyledButton.h"

namespace {

constexpr int kHomeBorder = 4;
constexpr int kCenterTopHeight = 14;
const QString kHomeImage = QStringLiteral("homeTabLogo");

}  // namespace

snmNavigationTabBar::snmNavigationTabBar(QWidget* parent)
    : View(parent),
      vMainContainer_(new QWidget(this)),
      itemsRow_(new QWidget(vMainContainer_)),
      vCenterTopBar_(new QWidget(this)),
      vCenterBottomBar_(new QWidget(itemsRow_)),
      firstTabBarView_(new snmNavigationTabBarItem(itemsRow_)),
      secondTabBarView_(new snmNavigationTabBarItem(itemsRow_)),
      thirdTestTabBarView_(new snmNavigationTabBarItem(itemsRow_)),
      settingsTabBarView_(new snmNavigationTabBarItem(itemsRow_)),
      btnHome_(new PBStyledButton(this))
{
    setObjectName(QStringLiteral("navigationTabBar"));
    KeyboardActivation::placeLastInTabOrder(this);  // whichever screen is above, Tab reaches the bar last
    // The layout puts the items three levels below the bar (bar, container, row), where their
    // taps look for it.
    vMainContainer_->setObjectName(QStringLiteral("vMainContainer"));
    vCenterTopBar_->setObjectName(QStringLiteral("vCenterTopBar"));
    vCenterBottomBar_->setObjectName(QStringLiteral("vCenterBottomBar"));
    // The third and fourth items have fixed types 3 and 4; the first two take theirs from the
    // remote flags in awakeFromNib.
    thirdTestTabBarView_->setItemType(3);
    settingsTabBarView_->setItemType(4);

    btnHome_->setObjectName(QStringLiteral("btnHome"));
    btnHome_->setRound(true);
    btnHome_->setBorderWidth(kHomeBorder);
    btnHome_->setImage(ImageAssets::imageNamed(kHomeImage, QSizeF(26, 26)));
    btnHome_->raise();
    // The click passes the button as sender, which btnHomeTap reports to the delegate as user
    // interaction.
    connect(btnHome_, &QAbstractButton::clicked, this, [this] { btnHomeTap(btnHome_); });
    auto* longPress = new LongPressGestureRecognizer(btnHome_);
    connect(longPress, &GestureRecognizer::action, this, &snmNavigationTabBar::handleLongPress);
    // Called at the end of construction, so the first two items get their remote types before any
    // selection or layout.
    awakeFromNib();
}

QList<snmNavigationTabBarItem*> snmNavigationTabBar::tabBarItems() const
{
    return {firstTabBarView_, secondTabBarView_, thirdTestTabBarView_, settingsTabBarView_};
}

void snmNavigationTabBar::awakeFromNib()
{
    firstTabBarView_->setItemType(RemoteFeatureFlags::firstTabBarItem());
    secondTabBarView_->setItemType(RemoteFeatureFlags::secondTabBarItem());
}

// The initial look: home selected and tinted, every item deselected, and no delegate call.
void snmNavigationTabBar::setupBar()
{
    for (QWidget* piece : {vCenterTopBar_, vCenterBottomBar_})
        RefreshColorScheme::setBackgroundColor(piece, ColorPalette::bottomBarBackground());
    for (snmNavigationTabBarItem* item : tabBarItems())
        RefreshColorScheme::setBackgroundColor(item, ColorPalette::bottomBarBackground());
    btnHome_->setAccessibleName(localised(QStringLiteral("main.accessibility.home")));
    btnHome_->setTintColor(ColorPalette::barItemSelectedColor());
    btnHome_->setSelected(true);
    for (snmNavigationTabBarItem* item : tabBarItems())
        item->setSelected(false);
}

// Changes only colours and the home button's title and name; selection is left as it is.
void snmNavigationTabBar::setupSchemeDependentUI()
{
    btnHome_->setTitle({});
    // An empty title would leave the home button without a name for screen readers.
    btnHome_->setAccessibleName(localised(QStringLiteral("main.accessibility.home")));
    btnHome_->setBorderColor(ColorPalette::defaultBackground());
    btnHome_->setBackgroundColor(ColorPalette::bottomBarBackground());
    for (QWidget* piece : {vCenterTopBar_, vCenterBottomBar_})
        RefreshColorScheme::setBackgroundColor(piece, ColorPalette::bottomBarBackground());
    for (snmNavigationTabBarItem* item : tabBarItems())
        RefreshColorScheme::setBackgroundColor(item, ColorPalette::bottomBarBackground());
}

// A null sender marks a programmatic selection, and the delegate is told userInteraction false.
// Unlike an item, home is not put to userShouldSelectTab, so it cannot be refused.
void snmNavigationTabBar::btnHomeTap(QObject* sender)
{
    btnHome_->setTintColor(ColorPalette::barItemSelectedColor());
    btnHome_->setSelected(true);
    for (snmNavigationTabBarItem* item : tabBarItems())
        item->setSelected(false);
    currentItemType_ = 0;
    selectedItemType_ = 0;
    if (snmNavigationTabBarDelegate* receiver = delegate())
        receiver->userDidSelectTab(0, sender != nullptr);
}

ViewController* snmNavigationTabBar::tabBarItemDidTapped(snmNavigationTabBarItem* item)
{
    return tabBarItemDidTapped(item, true);
}

ViewController* snmNavigationTabBar::tabBarItemDidTapped(snmNavigationTabBarItem* item, bool userInteraction)
{
    if (!item)
        return nullptr;
    const int type = item->itemType();
    // A refusing delegate leaves everything unchanged and gets null back; with no delegate the tap
    // is always accepted.
    if (snmNavigationTabBarDelegate* receiver = delegate(); receiver && !receiver->userShouldSelectTab(type, userInteraction))
        return nullptr;
    // Both type fields, the item highlight and the home look change before the delegate hears of
    // the selection.
    selectedItemType_ = type;
    for (snmNavigationTabBarItem* other : tabBarItems())
        other->setSelected(other == item);
    btnHome_->setSelected(false);
    btnHome_->setTintColor(ColorPalette::barTint());
    currentItemType_ = type;
    snmNavigationTabBarDelegate* receiver = delegate();
    return receiver ? receiver->userDidSelectTab(type, userInteraction) : nullptr;
}

ViewController* snmNavigationTabBar::selectBarItemWithType(int itemType)
{
    // Only the first item of the matching type is used; no match changes nothing and returns null.
    for (snmNavigationTabBarItem* item : tabBarItems())
        if (item->itemType() == itemType)
            return tabBarItemDidTapped(item, false);
    return nullptr;
}

void snmNavigationTabBar::updateUIforCurrentItem()
{
    // 0 means home. Replaying goes through the same paths with userInteraction false, so the
    // delegate is asked and told again.
    if (currentItemType_ == 0) {
        btnHomeTap(nullptr);
        return;
    }
    const int current = currentItemType_;
    // Unlike selectBarItemWithType, every item of the current type is replayed, not only the
    // first; a refusal leaves the state as it was.
    for (snmNavigationTabBarItem* item : tabBarItems())
        if (item->itemType() == current)
            tabBarItemDidTapped(item, false);
}

void snmNavigationTabBar::handleLongPress(GestureRecognizer* recognizer)
{
    // The card gets no text, only the home logo drawn at the card's image size.
    longPressCard_.handleLongPress(*recognizer, {}, ImageAssets::imageNamed(kHomeImage, TabBarLongPressCard::kImageSize));
}

void snmNavigationTabBar::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // The bar's content row is kBarHeight high at the top; below it the home indicator's inset.
    const int top = height() - kBarHeight >= 0 ? kCenterTopHeight : 0;
    vMainContainer_->setGeometry(0, top, width(), height() - top);
    itemsRow_->setGeometry(vMainContainer_->rect());
    // Five slots: items sit in slots 0, 1, 3 and 4, slot 2 holds the bottom centre piece, and the
    // last item takes the remainder. Example: width 377 gives slots of 75 and a last item 377 −
    // 300 = 77 wide.
    const int slot = width() / 5;
    const QList<snmNavigationTabBarItem*> items = tabBarItems();
    const int positions[] = {0, 1, 3, 4};
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setGeometry(positions[i] * slot, 0, i == 3 ? width() - 4 * slot : slot, kBarHeight);
    vCenterBottomBar_->setGeometry(2 * slot, 0, slot, itemsRow_->height());
    const int homeSide = kHomeButtonSide;
    // The cap is the home button's side plus a 4-point border on each side, and its height is the
    // row's top offset, so only the upper arc of the circle shows above the row.
    const int capSide = homeSide + 2 * kHomeBorder;
    vCenterTopBar_->setGeometry((width() - capSide) / 2, 0, capSide, top);
    // The centre's top piece is the bump of a circle around the home button. Its mask stays
    // inside the piece: the part of a mask below a widget's bottom is still taken out of what
    // the widgets beneath paint, so a ring round the home button would keep whatever pixels
    // were there before (old gauge ticks and digits).
    vCenterTopBar_->setMask(QRegion(0, 0, capSide, capSide, QRegion::Ellipse) & QRegion(0, 0, capSide, top));
    // The button starts 4 points below the bar's top, inside the cap, and reaches down into the
    // centre slot.
    btnHome_->setGeometry((width() - homeSide) / 2, kHomeBorder, homeSide, homeSide);
}

void snmNavigationTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int top = vMainContainer_->y();
    // Only the area from the container's top down is filled; the strip above it is not painted
    // here, apart from the cap's own background.
    painter.fillRect(QRect(0, top, width(), height() - top), ColorPalette::bottomBarBackground().resolved());
}
