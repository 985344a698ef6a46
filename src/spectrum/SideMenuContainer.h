#pragma once
#include <QPointer>

#include "shell/SideMenuHost.h"
#include "platform/views/ViewController.h"

class QWidget;

/// A front screen with a menu screen that slides in from the right over it. While the menu is
/// open the front screen is dimmed and a press on it closes the menu. The front screen can be
/// replaced (the menu closes as the new one arrives); every front screen brings its own menu
/// button (the analyser's, the help page's), so the container adds none. The first front screen
/// and the menu are child screens owned by the container (unless they have an owner).
///
/// Geometry: the menu is 40% of the container's width (at least 200, at most 320 points), full
/// height, and slides over 0.25 s.
/// Main thread only.
class SideMenuContainer : public ViewController, public SideMenuHost {
    Q_OBJECT
public:
    static constexpr double kSlideSeconds = 0.25;

    SideMenuContainer(ViewController* front, ViewController* rightMenu, QObject* parent = nullptr);

    /// The nearest side-menu container holding `screen`, or none.
    static SideMenuContainer* containing(const ViewController* screen);

    ViewController* frontViewController() const { return front_; }
    ViewController* rightViewController() const { return menu_; }
    bool isRightMenuShown() const { return menuShown_; }

    /// Opens the menu when closed, closes it when open.
    void rightRevealToggleAnimated(bool animated) override;
    /// Closes the menu (the front screen's normal position).
    void setFrontViewPositionNormal(bool animated);
    /// Puts `front` in front (the old one leaves unless it is the same) and closes the menu.
    void pushFrontViewController(ViewController* front, bool animated);

    QWidget* dimmingView() const { return dimming_; }
    QWidget* menuPanel() const { return panel_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// The front screen; the menu gets its appearance calls as it opens and closes.
    QList<ViewController*> childrenForAppearanceForwarding() const override;

private:
    void layoutChildren();
    QRect menuFrame(bool open);
    void setMenuShown(bool shown, bool animated);
    void embed(ViewController* child, QWidget* host);

    QPointer<ViewController> front_;
    QPointer<ViewController> menu_;
    QWidget* frontHost_ = nullptr;
    QWidget* dimming_ = nullptr;
    QWidget* panel_ = nullptr;
    bool menuShown_ = false;
};
