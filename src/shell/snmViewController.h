#pragma once
#include <QPointer>
#include <QString>

#include "platform/views/ViewController.h"

/// The legacy root container an interface file may name: it shows a launch picture and presents
/// the main screen (made through MainViewControllerWrapper) over itself once it appears.
/// Nothing in the application creates it today; the desktop has no memory warnings and no store
/// sheets, so it has no handlers for them.
/// Main thread only.
class snmViewController : public ViewController {
    Q_OBJECT
public:
    using ViewController::ViewController;

    /// The launch picture: "backPad" on tablets; on phones by the screen's height in points:
    /// 736 "back", 667 and 568 "iphone6Loading", any other "back4".
    static QString launchImageName(bool iPad, double screenHeight);

    ViewController* mainController() const { return mainController_; }
    ViewController* recordsController() const { return recordsController_; }
    void setRecordsController(ViewController* controller) { recordsController_ = controller; }
    ViewController* helpController() const { return helpController_; }
    void setHelpController(ViewController* controller) { helpController_ = controller; }
    ViewController* getSettingsController() const { return settingsController_; }
    void setSettingsController(ViewController* controller) { settingsController_ = controller; }

    int preferredStatusBarStyle() const override { return 1; }
    bool shouldAutorotate() const override { return true; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QPointer<ViewController> mainController_;
    QPointer<ViewController> recordsController_;
    QPointer<ViewController> helpController_;
    QPointer<ViewController> settingsController_;
};
