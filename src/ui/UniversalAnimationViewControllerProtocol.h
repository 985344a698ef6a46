#pragma once

class QWidget;

/// The parts of the main screen that the reveal into it (the launch's move to the main screen)
/// pictures, hides and shows again: its five round buttons, the top bar and the tab bar.
/// Main thread only.
class UniversalAnimationViewControllerProtocol {
public:
    virtual ~UniversalAnimationViewControllerProtocol() = default;
    virtual QWidget* btnProfiles() const = 0;
    virtual QWidget* btnRecords() const = 0;
    virtual QWidget* btnPlay() const = 0;
    virtual QWidget* btnSaveRecord() const = 0;
    virtual QWidget* btnNoiseReport() const = 0;
    virtual QWidget* animationTabBar() const = 0;
    virtual QWidget* vTopDark() const = 0;
};

/// The same parts, for the slower reveal that also slides in the top bar and the tab bar.
class UniversalLongAnimationViewControllerProtocol : public UniversalAnimationViewControllerProtocol {};
