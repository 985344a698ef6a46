#pragma once
#include <QList>
#include <QPointer>

#include "shell/TabBarLongPressCard.h"
#include "shell/snmNavigationTabBarDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "ui/View.h"

class GestureRecognizer;
class PBStyledButton;
class ViewController;
class snmNavigationTabBarItem;

/// The main screen's bottom bar: a round home button in the middle (the meter itself) and four
/// items around it: two chosen by the remote configuration (firstTabBarItem and
/// secondTabBarItem, by default the dosimeter and the camera overlay), the hearing test and the
/// settings. It keeps which item is current and asks its delegate, the main screen, before and
/// after each selection; a refused selection changes nothing.
/// Main thread only.
class snmNavigationTabBar : public View {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 56;
    static constexpr int kHomeButtonSide = 62;

    explicit snmNavigationTabBar(QWidget* parent = nullptr);

    snmNavigationTabBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(snmNavigationTabBarDelegate* delegate) { delegate_.set(delegate); }
    /// The type shown as current (0: home).
    int currentItemType() const { return currentItemType_; }
    /// The type last selected through the bar.
    int selectedItemType() const { return selectedItemType_; }

    snmNavigationTabBarItem* firstTabBarView() const { return firstTabBarView_; }
    snmNavigationTabBarItem* secondTabBarView() const { return secondTabBarView_; }
    snmNavigationTabBarItem* thirdTestTabBarView() const { return thirdTestTabBarView_; }
    snmNavigationTabBarItem* settingsTabBarView() const { return settingsTabBarView_; }
    PBStyledButton* btnHome() const { return btnHome_; }
    QWidget* vCenterTopBar() const { return vCenterTopBar_; }
    QWidget* vCenterBottomBar() const { return vCenterBottomBar_; }
    QWidget* accessibilityView() const { return longPressCard_.accessibilityView(); }
    /// The four items: first, second, third, settings.
    QList<snmNavigationTabBarItem*> tabBarItems() const;

    /// Gives the first and second items their remote-chosen types.
    void awakeFromNib();
    /// First styling, home selected; the main screen calls it once.
    void setupBar();
    /// Re-applies the scheme colours; the main screen calls it from its own scheme hook.
    void setupSchemeDependentUI();

    /// Selects home; the delegate is told (type 0, a user's tap when `sender` is given).
    void btnHomeTap(QObject* sender);
    /// An item's tap (a user's).
    ViewController* tabBarItemDidTapped(snmNavigationTabBarItem* item);
    /// Selects `item` unless the delegate refuses; answers the delegate's screen or none.
    ViewController* tabBarItemDidTapped(snmNavigationTabBarItem* item, bool userInteraction);
    /// Selects the first item of `itemType` as the program; none when no item has that type.
    ViewController* selectBarItemWithType(int itemType);
    /// Re-applies the current selection (the delegate is asked again and may refuse).
    void updateUIforCurrentItem();
    void handleLongPress(GestureRecognizer* recognizer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    WeakDelegate<snmNavigationTabBarDelegate> delegate_;
    int currentItemType_ = 0;
    int selectedItemType_ = 0;
    QWidget* vMainContainer_;
    QWidget* itemsRow_;
    QWidget* vCenterTopBar_;
    QWidget* vCenterBottomBar_;
    snmNavigationTabBarItem* firstTabBarView_;
    snmNavigationTabBarItem* secondTabBarView_;
    snmNavigationTabBarItem* thirdTestTabBarView_;
    snmNavigationTabBarItem* settingsTabBarView_;
    PBStyledButton* btnHome_;
    TabBarLongPressCard longPressCard_;
};
