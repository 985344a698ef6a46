#pragma once
#include "platform/views/ViewController.h"

/// A container showing its screens side by side: the first (the primary column) a third of the
/// width, the last the rest. Main thread only.
class SplitViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    /// Replaces the screens (the platform shows at most two: primary and secondary).
    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const { return childViewControllers(); }

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
};
