#pragma once
#include "platform/views/ViewController.h"

/// A container of screens of which one, the selected one, fills its view; the others wait
/// hidden. The application draws its own bar (the bottom tab bar of the main screen), so this
/// container shows none. Main thread only.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    /// Replaces the screens; the first becomes selected.
    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const { return childViewControllers(); }
    ViewController* selectedViewController() const;
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    QList<ViewController*> childrenForAppearanceForwarding() const override;

private:
    void showSelected();

    int selectedIndex_ = -1;
};
