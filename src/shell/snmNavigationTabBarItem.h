#pragma once
#include <QPointer>

#include "shell/TabBarLongPressCard.h"
#include "ui/View.h"

class ImageView;
class Label;

/// One item of the bottom bar: an icon (an image for types 1 to 4, an icon-font character for
/// 5 and 6) above a title, coloured as selected or not. Item types:
///   0 none (the home button), 1 dosimeter, 2 camera overlay, 3 hearing test, 4 settings,
///   5 articles feed, 6 microphone profiles; any other type shows no title and no icon.
/// A tap asks the bar to select it; a long press shows the enlarged card (accessibility text
/// sizes only).
/// Main thread only.
class snmNavigationTabBarItem : public View {
    Q_OBJECT
public:
    explicit snmNavigationTabBarItem(QWidget* parent = nullptr);

    int itemType() const { return itemType_; }
    /// Stores the type, then shows its title and icon.
    void setItemType(int itemType);
    bool isSelected() const { return selected_; }
    /// Colours title and icon: barItemSelectedColor when selected, barTint otherwise.
    void setSelected(bool selected);

    Label* lblLogo() const { return lblLogo_; }
    ImageView* ivLogo() const { return ivLogo_; }
    Label* lblTitle() const { return lblTitle_; }
    QWidget* accessibilityView() const { return longPressCard_.accessibilityView(); }

    /// Title and accessibility label for the type; every type keeps the one title font.
    void setupStrings();
    /// Icon for the type.
    void setupIcons();

    /// The tap: asks the bar (its third ancestor) to select this item.
    void didTapped();
    void handleLongPress(GestureRecognizer* recognizer);

    /// The icon is tinted when drawn: tint it again in the new scheme.
    void refreshColorScheme() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColors();

    int itemType_ = 0;
    bool selected_ = false;
    QPixmap icon_;
    Label* lblLogo_;
    ImageView* ivLogo_;
    Label* lblTitle_;
    TabBarLongPressCard longPressCard_;
};
