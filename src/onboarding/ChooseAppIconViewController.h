#pragma once
#include <QList>
#include <QString>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class ImageView;
class Label;
class PBStyledButton;
class QVBoxLayout;

/// The icon chooser (scene "selectAppIconViewController" of "OnboardingSteps"; the settings
/// list pushes the same scene): one row per icon with a checkbox, and continue. The icon in use
/// is marked; only in the onboarding flow, on a first visit with the primary icon, nothing is,
/// and continue stays disabled until a row is chosen. Confirming switches the icon (AlternateAppIcons), reports the
/// choice when the switch succeeded, stores "onboarding.iconsAndGaugesWasShown" and
/// "onboarding.appIconSelected", and goes to the router's next step or back to the screen that
/// pushed it (the settings list).
/// Main thread only.
class ChooseAppIconViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    /// One row: the icon's name (empty: the primary icon).
    struct IconOption {
        QString iconName;
        ImageView* checkbox = nullptr;
        QWidget* row = nullptr;
    };

    /// The four-icon chooser.
    explicit ChooseAppIconViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    /// Chooses the row of `iconName` (empty: the primary icon).
    void selectIcon(const QString& iconName);
    void applyAction();
    void setContinueEnabled(bool enabled);
    void finishIconStep();

    QString iconKey() const { return iconKey_; }
    const QList<IconOption>& options() const { return options_; }
    /// Whether the row of `iconName` shows the checked box.
    bool isChecked(const QString& iconName) const;
    PBStyledButton* btnContinue() const { return btnContinue_; }
    Label* lblTitle() const { return lblTitle_; }
    Label* lblChangeLater() const { return lblChangeLater_; }

protected:
    /// A chooser with these rows (the seasonal chooser offers two).
    ChooseAppIconViewController(QStringList iconNames, QObject* parent);
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void reportChoice() const;
    void setChecked(IconOption& option, bool checked);

    QStringList iconNames_;
    QList<IconOption> options_;
    QString iconKey_;
    Label* lblTitle_ = nullptr;
    Label* lblChangeLater_ = nullptr;
    PBStyledButton* btnContinue_ = nullptr;
    QVBoxLayout* column_ = nullptr;
};

/// The seasonal chooser: the primary icon and "newYearIcon".
class ChooseNewYearIconViewController : public ChooseAppIconViewController {
    Q_OBJECT
public:
    explicit ChooseNewYearIconViewController(QObject* parent = nullptr);
};
