#pragma once
#include <QPointer>
#include <QString>

#include "platform/views/ViewController.h"

class Label;
class PBStyledButton;
class QVBoxLayout;

/// A hearing-test screen that shows a step bar at its top.
class HTViewControllerWithTopStepBarProtocol {
public:
    virtual ~HTViewControllerWithTopStepBarProtocol() = default;
    virtual int stepNumber() const = 0;
    /// The view that holds the embedded bar.
    virtual QWidget* vStepBarContainer() const = 0;
    /// The embedded bar, once embedded.
    virtual ViewController* stepViewController() const = 0;
};

/// A step bar: paints the given step (it may be set before the bar's view is loaded).
class HearTestStepBarProtocol {
public:
    virtual ~HearTestStepBarProtocol() = default;
    virtual void setStep(int step) = 0;
};

/// The root of the hearing-test screens: logs its load event once its view loaded, and keeps
/// to portrait with the status bar of the colour scheme. Main thread only.
class HTEventLogViewController : public ViewController {
    Q_OBJECT
public:
    explicit HTEventLogViewController(QObject* parent = nullptr);

    QString loadEventName() const { return loadEventName_; }
    /// Set when the scene is made (before the view loads).
    void setLoadEventName(const QString& name) { loadEventName_ = name; }

    int preferredStatusBarStyle() const override;
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

protected:
    /// With a load event name: the event itself, "Hear_Test_View_Loaded" {"view_id"} and the
    /// push-service event "Hearing test stage loaded" {"stage_name"}.
    void viewDidLoad() override;

private:
    QString loadEventName_;
};

/// A hearing-test screen on the dark 0x202026 background.
class HTBaseViewController : public HTEventLogViewController {
    Q_OBJECT
public:
    using HTEventLogViewController::HTEventLogViewController;

protected:
    void loadView() override;
};

/// A screen with a column: an optional step bar, the title (title and description merged in
/// one label), a content area for the screen's own parts and a button area at the bottom, on
/// the scheme's default background. It follows the colour scheme.
class HTBaseTitleSubtitleViewController : public HTBaseViewController {
    Q_OBJECT
public:
    using HTBaseViewController::HTBaseViewController;

    Label* lblTitle() { return loadedView() ? lblTitle_ : nullptr; }
    Label* lblDescription() { return loadedView() ? lblDescription_ : nullptr; }

    /// The title label shows the title and, below it, the description (either may be empty).
    void setTitleText(const QString& title, const QString& description = {});

    /// The holder of the step bar (hidden until a bar is embedded); none before the view loads.
    QWidget* stepBarHolder() const { return stepBarHolder_; }
    /// Adds `bar` as a child screen filling the step-bar holder and sets `step` on it.
    void embedStepBar(ViewController* bar, int step);

protected:
    void loadView() override;
    void viewDidLoad() override;
    /// Where a screen puts its own parts, between the title and the buttons.
    QVBoxLayout* contentArea() const { return content_; }
    QVBoxLayout* buttonArea() const { return buttons_; }

private:
    bool loadedView()
    {
        view();
        return lblTitle_ != nullptr;
    }

    QPointer<QWidget> stepBarHolder_;
    Label* lblTitle_ = nullptr;
    Label* lblDescription_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QVBoxLayout* buttons_ = nullptr;
};

/// A screen with up to three buttons: btnOption1 the main (filled) one, btnOption2 and
/// btnOption3 choices. Subclasses show and title the ones they use (all start hidden).
class HTBaseIntroViewController : public HTBaseTitleSubtitleViewController {
    Q_OBJECT
public:
    using HTBaseTitleSubtitleViewController::HTBaseTitleSubtitleViewController;

    PBStyledButton* btnOption1() { return view() ? btnOption1_ : nullptr; }
    PBStyledButton* btnOption2() { return view() ? btnOption2_ : nullptr; }
    PBStyledButton* btnOption3() { return view() ? btnOption3_ : nullptr; }

    /// Ends the flow without a result: dismisses the screen's navigation container.
    void closeButtonAction();

protected:
    void loadView() override;
    /// Shows `button` titled with the localised `key`.
    static void showOption(PBStyledButton* button, const QString& key);
    /// Makes btnOption1 a choice like the other two (outlined, first in the column): for
    /// screens whose buttons are equal choices.
    void useOptionsAsChoices();
    /// Enables `button` (alpha 1.0) or disables it (alpha 0.5).
    static void setOptionEnabled(PBStyledButton* button, bool enabled);

private:
    PBStyledButton* btnOption1_ = nullptr;
    PBStyledButton* btnOption2_ = nullptr;
    PBStyledButton* btnOption3_ = nullptr;
};

/// A preparation screen with the preparation step bar at its top, painted at stepNumber().
class HTTopStepBarViewController : public HTBaseIntroViewController, public HTViewControllerWithTopStepBarProtocol {
    Q_OBJECT
public:
    using HTBaseIntroViewController::HTBaseIntroViewController;

    int stepNumber() const override { return 0; }
    QWidget* vStepBarContainer() const override;
    ViewController* stepViewController() const override { return stepBar_; }

protected:
    void viewDidLoad() override;

private:
    QPointer<ViewController> stepBar_;
};
