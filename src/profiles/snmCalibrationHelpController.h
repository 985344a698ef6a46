#pragma once
#include "platform/views/ViewController.h"

class Button;
class Label;
class QTextBrowser;

/// The help page of the calibration screen: a 60 pt header with the title "HELP" and a close
/// button, and the localised "calibrationHelp" text below it. Presented modally.
/// Main thread only.
class snmCalibrationHelpController : public ViewController {
    Q_OBJECT
public:
    explicit snmCalibrationHelpController(QObject* parent = nullptr);

    QTextBrowser* tvHelp() const { return tvHelp_; }
    Label* lblCalibHelp() const { return lblCalibHelp_; }
    Button* btnClose() const { return btnClose_; }

    void closeView();

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void setupSchemeDependentUI() override;
    int preferredStatusBarStyle() const override { return 1; }

private:
    QTextBrowser* tvHelp_ = nullptr;
    Label* lblCalibHelp_ = nullptr;
    QWidget* calibHelpHeaderView_ = nullptr;
    Button* btnClose_ = nullptr;
};
